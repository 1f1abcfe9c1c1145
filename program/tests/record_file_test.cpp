// The --record file: what the recorder appends, the file's format from its
// name, failures counted and told, and the POSIX file itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "dies/cutting/cutting.h"
#include "dies/main_menu.h"
#include "program/record_file.h"

namespace kalip::program {
namespace {

struct FakeFile : RecordFile {
  bool empty = true;
  std::vector<std::string> appends;  // each call, as given
  int fail_from = 1 << 30;           // the calls from this one on fail
  bool was_empty() const override { return empty; }
  bool append(std::string_view bytes) override {
    if (static_cast<int>(appends.size()) >= fail_from) return false;
    appends.emplace_back(bytes);
    return true;
  }
  std::string last_error() const override { return "No space left on device"; }
};

const LocalTime kStart{2026, 12, 24, 5, 7, 9, 0};

shell::Account account(int second) {
  return {{2026, 12, 24, 5, 8, second, 0},
          "BÜKME KALIPLARI",
          "BÜKME KUVVETİ",
          {{"SAÇ KALINLIĞI", "2", "mm"}},
          {{"BÜKME KUVVETİ", "1760", "kg"}}};
}

TEST(RecordFormat, CsvByTheNamesEnd) {
  EXPECT_EQ(record_format_of("hesap.csv"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of("/tmp/HESAP.CSV"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of(".csv"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of("hesap.txt"), RecordFormat::Text);
  EXPECT_EQ(record_format_of("hesap.csv.txt"), RecordFormat::Text);
  EXPECT_EQ(record_format_of("csv"), RecordFormat::Text);
  EXPECT_EQ(record_format_of(""), RecordFormat::Text);
}

TEST(Recorder, TextHeadingThenOneAppendPerCalculation) {
  FakeFile f;
  Recorder r(f, RecordFormat::Text, "1.2.3", kStart);
  r.calculated(account(1));
  r.calculated(account(2));
  ASSERT_EQ(f.appends.size(), 3u);
  EXPECT_EQ(f.appends[0], shell::text_heading(kStart, "1.2.3"));
  EXPECT_EQ(f.appends[1], shell::text_block(account(1)));
  EXPECT_EQ(f.appends[2], shell::text_block(account(2)));
  EXPECT_EQ(r.failures(), 0);
  EXPECT_EQ(r.failure_line("x", false), "");
}

TEST(Recorder, CsvMarkAndColumnsOnlyInANewFile) {
  FakeFile fresh;
  Recorder a(fresh, RecordFormat::Csv, "1.2.3", kStart);
  ASSERT_EQ(fresh.appends.size(), 1u);
  EXPECT_EQ(fresh.appends[0], "\xEF\xBB\xBF" + shell::csv_columns() + shell::csv_heading(kStart, "1.2.3"));
  FakeFile old;
  old.empty = false;
  Recorder b(old, RecordFormat::Csv, "1.2.3", kStart);
  b.calculated(account(1));
  ASSERT_EQ(old.appends.size(), 2u);
  EXPECT_EQ(old.appends[0], shell::csv_heading(kStart, "1.2.3"));
  EXPECT_EQ(old.appends[1], shell::csv_block(account(1)));
}

TEST(Recorder, FailedWritesAreCountedAndToldOnce) {
  FakeFile f;
  f.fail_from = 2;  // the heading and the first block go out
  Recorder r(f, RecordFormat::Text, "1.2.3", kStart);
  r.calculated(account(1));
  r.calculated(account(2));
  r.calculated(account(3));
  EXPECT_EQ(r.failures(), 2);
  EXPECT_EQ(r.failure_line("/a/b.txt", false),
            "kalip: the record file '/a/b.txt' could not be written (No space left on device); "
            "2 calculations not recorded\n");
  EXPECT_EQ(r.failure_line("/a/b.txt", true),
            "kalip: kayıt dosyası '/a/b.txt' yazılamadı (No space left on device); 2 hesap "
            "kaydedilmedi\n");
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#ifdef _WIN32
char* mkdtemp(char* dir) { return _mktemp(dir) && _mkdir(dir) == 0 ? dir : nullptr; }
int rmdir(const char* dir) { return _rmdir(dir); }
#endif

TEST(PosixRecordFile, AppendsNeverTruncates) {
#ifdef _WIN32
  char dir[] = "kalip-record-XXXXXX";
#else
  char dir[] = "/tmp/kalip-record-XXXXXX";
#endif
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/r.txt";
  {
    std::ofstream(path, std::ios::binary) << "kept\n";
  }
  std::string error;
  {
    auto f = open_record_file(path, error);
    ASSERT_TRUE(f) << error;
    EXPECT_FALSE(f->was_empty());
    EXPECT_TRUE(f->append("one\n"));
    EXPECT_TRUE(f->append("two\n"));
  }
  EXPECT_EQ(contents(path), "kept\none\ntwo\n");
  const std::string fresh = std::string(dir) + "/new.csv";
  EXPECT_TRUE(open_record_file(fresh, error)->was_empty());
  std::remove(fresh.c_str());
  std::remove(path.c_str());
  rmdir(dir);

  EXPECT_EQ(open_record_file(std::string(dir) + "/gone/r.txt", error), nullptr);
#ifdef _WIN32
  EXPECT_FALSE(error.empty());  // the system's words, in its language
#else
  EXPECT_EQ(error, "No such file or directory");
#endif
}

TEST(RunRecord, AFileThatCannotBeOpenedIsOneLineInTheUsersLanguage) {
  for (const bool turkish : {false, true}) {
    RunRecord record;
    std::string line;
    EXPECT_FALSE(record.open("no-such-folder/r.txt", turkish, "1.0.0", LocalTime{}, line));
    EXPECT_TRUE(line.starts_with(turkish ? "kalip: kayıt dosyası 'no-such-folder/r.txt' açılamıyor: "
                                         : "kalip: cannot open the record file 'no-such-folder/r.txt': "))
        << line;
    EXPECT_TRUE(line.ends_with("\n"));
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(record.recorder(), nullptr);
  }
}

TEST(RunRecord, AWrittenRecordLeavesTheStatusAsItIs) {
  char dir[] = "kalip-run-record-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/r.txt";
  {
    RunRecord record;
    std::string line;
    ASSERT_TRUE(record.open(path, false, "1.0.0", LocalTime{}, line)) << line;
    ASSERT_NE(record.recorder(), nullptr);
    for (int status : {0, 1, 130, 71}) {
      EXPECT_EQ(record.ended(status, line), status);
      EXPECT_TRUE(line.empty());
    }
  }
  EXPECT_FALSE(contents(path).empty());  // the run's heading
  std::remove(path.c_str());
  rmdir(dir);
}

#ifndef _WIN32
TEST(PosixRecordFile, AFullDeviceFailsTheAppend) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string error;
  auto f = open_record_file("/dev/full", error);
  ASSERT_TRUE(f) << error;
  EXPECT_FALSE(f->append("block\n"));
  EXPECT_EQ(f->last_error(), "No space left on device");
}
#endif

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(KALIP_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example record in the README and both manual pages is what the
// program writes for that calculation.
TEST(RecordExample, TheDocumentsShowWhatIsWritten) {
  screens::Numbers numbers;
  numbers[screens::Num::ShearStrength] = 36;
  numbers[screens::Num::SheetThickness] = 2;
  // Chosen as its menus offer it: the family, the clearance, the thin sheet.
  const std::string_view chosen[] = {dies::main_menu().items[1].label,
                                     dies::cutting::menu.items[1].label,
                                     dies::cutting::clearance_menu.items[1].label};
  const screens::Calculation& calc = dies::cutting::clearance_thin;
  const float value = calc.formula(0)(screens::Inputs{numbers}).to_single();
  const std::string example =
      shell::text_heading({2026, 12, 24, 10, 15, 2, 0}, KALIP_VERSION) +
      shell::text_block(shell::account_of(chosen, calc, numbers, {&value, 1},
                                          {2026, 12, 24, 10, 15, 40, 0}));
  for (const char* doc : {"README.md", "doc/kalip.1.in", "doc/kalip.tr.1.in"}) {
    std::string text = source_file(doc);
    ASSERT_FALSE(text.empty()) << doc;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\\(pc", "·"},
                                   {"@PROJECT_VERSION@", KALIP_VERSION}}) {
      for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    }
    EXPECT_NE(text.find(example), std::string::npos) << doc << " lacks\n" << example;
  }
}

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

// Every prompt's unit in the tables is the one the Turkish manual page gives
// on the line under that prompt ("t, sac kalınlığı, mm.").
TEST(RecordUnits, ThePromptsUnitsAreThoseOfTheManualPage) {
  const std::string page = source_file("doc/kalip.tr.1.in");
  for (const screens::Calculation* calc : dies::calculations()) {
    for (const screens::Prompt& p : calc->prompts) {
      SCOPED_TRACE(std::string(calc->name) + ": " + p.text);
      const std::string entry = ".B \"" + std::string(p.text) + "\"\n";
      const std::size_t at = page.find(entry);
      ASSERT_NE(at, std::string::npos);
      const std::size_t from = at + entry.size();
      std::string line = page.substr(from, page.find('\n', from) - from);
      for (const auto& [roff, shown] : {std::pair<std::string, std::string>{"mm\\[u2074]", "mm⁴"},
                                        {"mm^4", "mm⁴"},
                                        {", derece.", ", °."}}) {
        if (const auto k = line.find(roff); k != std::string::npos) line.replace(k, roff.size(), shown);
      }
      const std::string unit = p.unit ? p.unit : "(none)";
      if (unit.empty())
        EXPECT_TRUE(line.ends_with("(birimsiz).")) << line;
      else
        EXPECT_TRUE(line.ends_with(", " + unit + ".")) << line;
    }
  }
}

}  // namespace
}  // namespace kalip::program
