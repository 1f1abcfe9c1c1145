// --record FILE on the real program: the record of a walk through every
// family, in text and CSV; no finished calculation lost to SIGKILL; a file
// that cannot be opened refused before the screen; a full disk told at the
// end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// A folder of the test's own, removed with what it holds.
struct Scratch {
  std::string dir;
  Scratch() {
    char t[] = "/tmp/kalip-e2e-record-XXXXXX";
    dir = ::mkdtemp(t);
  }
  ~Scratch() { (void)!std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a record with every date and time masked; `crlf` lines end
// in CR LF (each is checked to).
std::vector<std::string> masked_lines(std::string text, bool crlf) {
  static const std::regex turkish(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)");
  static const std::regex iso(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  text = std::regex_replace(text, turkish, "DD.MM.YYYY hh:mm:ss");
  text = std::regex_replace(text, iso, "YYYY-MM-DD hh:mm:ss");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (crlf) {
      EXPECT_TRUE(line.ends_with("\r")) << "no CR LF: " << line;
      if (line.ends_with("\r")) line.pop_back();
    }
    lines.push_back(line);
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

std::vector<std::string> with_version(std::vector<std::string> lines) {
  for (std::string& l : lines) {
    const auto at = l.find("@V");
    if (at != std::string::npos) l.replace(at, 2, KALIP_VERSION);
  }
  return lines;
}

void expect_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t k = 0; k < std::max(got.size(), want.size()); ++k) {
    EXPECT_EQ(k < got.size() ? got[k] : "(none)", k < want.size() ? want[k] : "(none)")
        << "line " << k + 1;
  }
}

struct Step {
  std::string keys;  // sent once the screen before is there
  int row;           // where the text must then stand, from column 26
  std::string text;
};

// One calculation of each family from the main menu, each with a key in its
// result wait that leads back to the main menu.
const std::vector<Step> kWalk = {
    {"1", 6, "║    KESME KALIPLARI     ║"},
    {"1", 12, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"},
    {"1", 11, "KESME MUKAVEMETİ (KG/MM²) :"},
    {"36\r", 12, "SAÇ KALINLIĞI             :"},
    {"2\r", 11, "║ Kesme Boşluğu : ║ .06 "},
    {"3", 6, "║    KESME KALIPLARI     ║"},
    {"4", 5, kMainTitle},
    {"2", 8, "║    BÜKME KALIPLARI     ║"},
    {"1", 12, "1. KENAR                :"},
    {"10\r20\r30\r0\r0\r60\r2\r40\r", 11, "║ BÜKME KUVVETİ: ║ 2112 "},
    {"2", 5, kMainTitle},
    {"3", 5, "║     ÇEKME KALIPLARI     ║"},
    {"1", 11, "ÇEKİLECEK YÜKSEKLİK  :"},
    {"100\r50\r", 11, "║ Çekme Sayısı : ║ 2.061856 "},
    {"7", 5, kMainTitle},
    {"4", 8, "║ KENARLAMA KALIPLARI ║"},
    {"1", 12, "SAÇ KALINLIĞI           :"},
    {"1\r20\r10\r40\r", 11, "║ KENARLAMA KUVVETİ : ║ 828.9601 "},
    {"2", 5, kMainTitle},
    {"5", 5, "║   YUVARLAMA KALIPLARI   ║"},
    {"1", 12, "DIŞ BÜKÜM RADÜSÜ :"},
    {"10\r.5\r2\r", 11, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "},
    {"5", 5, kMainTitle},
};

::testing::AssertionResult walk(Session& s, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    for (char c : step.keys) s.send(std::string(1, c));
    if (!s.wait_text(step.row, step.text, 26, kLong))
      return ::testing::AssertionFailure()
             << "after \"" << step.keys << "\" no \"" << step.text << "\"\n" << pty::dump(s);
  }
  return ::testing::AssertionSuccess();
}

// Leaves through the closing screen; the exit.
std::optional<pty::Exit> leave(Session& s) {
  s.send("6");
  if (!s.wait_for([&] { return s.row_text(10).find("═══") != std::string::npos; }, kLong))
    return std::nullopt;
  s.send("x");
  return s.wait_exit(kLong);
}

pty::Options recording(const std::string& file) {
  pty::Options o = options();
  o.arguments = {"--record", file};
  return o;
}

const std::vector<std::string> kTextRecord = {
      "kalip @V · DD.MM.YYYY hh:mm:ss",
      "========================================================================",
      "",
      "DD.MM.YYYY hh:mm:ss · KESME KALIPLARI",
      "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)",
      "    KESME MUKAVEMETİ (KG/MM²)   36  kg/mm²",
      "    SAÇ KALINLIĞI                2  mm",
      "  = Kesme Boşluğu              .06  mm",
      "",
      "DD.MM.YYYY hh:mm:ss · BÜKME KALIPLARI",
      "BÜKME KUVVETİ",
      "    1. KENAR          10  mm",
      "    2. KENAR          20  mm",
      "    3. KENAR          30  mm",
      "    4. KENAR           0  mm",
      "    5. KENAR           0  mm",
      "    TOPLAM KENAR      60  mm",
      "    SAÇ KALINLIĞI      2  mm",
      "    ÇEKME DAYANIMI    40  kg/mm²",
      "  = BÜKME KUVVETİ   2112  kg (20.71 kN)",
      "",
      "DD.MM.YYYY hh:mm:ss · ÇEKME KALIPLARI",
      "ÇEKME SAYISI",
      "    ÇEKİLECEK YÜKSEKLİK       100  mm",
      "    ÇEKİLECEK ÇAP              50  mm",
      "  = Çekme Sayısı         2.061856",
      "",
      "DD.MM.YYYY hh:mm:ss · KENARLAMA KALIPLARI",
      "KENARLAMA KUVVETİ",
      "    SAÇ KALINLIĞI                   1  mm",
      "    ORTALAMA KENARLAMA ÇAPI        20  mm",
      "    DELME ÇAPI                     10  mm",
      "    ÇEKME DAYANIMI                 40  kg/mm²",
      "  = KENARLAMA KUVVETİ        828.9601  kg (8.129 kN)",
      "",
      "DD.MM.YYYY hh:mm:ss · YUVARLAMA KALIPLARI",
      "TARAFSIZ EKSEN RADÜSÜ",
      "    DIŞ BÜKÜM RADÜSÜ       10  mm",
      "    KATSAYI                .5",
      "    SAÇ KALINLIĞI           2  mm",
      "  = TARAFSIZ EKSEN RADÜSÜ   9  mm",
      "",
};

const std::vector<std::string> kCsvRecord = {
      "Zaman;Kalıp;Hesap;Tür;Ad;Değer;Birim",
      "YYYY-MM-DD hh:mm:ss;;;Başlangıç;kalip @V;;",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;KESME MUKAVEMETİ (KG/MM²);36;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Sonuç;Kesme Boşluğu;,06;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;1. KENAR;10;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;2. KENAR;20;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;3. KENAR;30;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;4. KENAR;0;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;5. KENAR;0;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;TOPLAM KENAR;60;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;ÇEKME DAYANIMI;40;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;2112;kg",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;20,71;kN",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK YÜKSEKLİK;100;mm",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK ÇAP;50;mm",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Sonuç;Çekme Sayısı;2,061856;",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;SAÇ KALINLIĞI;1;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ORTALAMA KENARLAMA ÇAPI;20;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;DELME ÇAPI;10;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ÇEKME DAYANIMI;40;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;828,9601;kg",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;8,129;kN",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;DIŞ BÜKÜM RADÜSÜ;10;mm",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;KATSAYI;,5;",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Sonuç;TARAFSIZ EKSEN RADÜSÜ;9;mm",
};

TEST(Record, TextOfAWalkThroughEveryFamilyAppendedToWhatTheFileHeld) {
  Scratch scratch;
  const std::string file = scratch.path("hesaplar.txt");
  { std::ofstream(file) << "an earlier line\n"; }
  Session s(recording(file));
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(walk(s, kWalk));
  auto end = leave(s);
  ASSERT_TRUE(end) << pty::dump(s);
  EXPECT_TRUE(end->exited && end->code == 0) << end->describe();
  EXPECT_EQ(s.error_output(), "");
  EXPECT_TRUE(restored(s));
  std::vector<std::string> want{"an earlier line"};
  for (const std::string& l : with_version(kTextRecord)) want.push_back(l);
  expect_lines(masked_lines(contents(file), false), want);
}

TEST(Record, CsvOfTheSameWalkWithTheMarkOnlyInANewFile) {
  Scratch scratch;
  const std::string file = scratch.path("hesaplar.csv");
  for (int run = 0; run < 2; ++run) {
    Session s(recording(file));
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(walk(s, run == 0 ? kWalk : std::vector<Step>{}));
    auto end = leave(s);
    ASSERT_TRUE(end) << pty::dump(s);
    EXPECT_TRUE(end->exited && end->code == 0) << end->describe();
  }
  const std::string csv = contents(file);
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos) << "a second mark";
  std::vector<std::string> want = with_version(kCsvRecord);
  want.push_back(want[1]);  // the second run: its start, no calculation
  expect_lines(masked_lines(csv.substr(3), true), want);
}

TEST(Record, SigkillInAResultWaitKeepsEveryFinishedBlock) {
  Scratch scratch;
  const std::string file = scratch.path("r.txt");
  Session s(recording(file));
  ASSERT_TRUE(reach_main_menu(s));
  // The clearance, back to the main menu, then the bending force; killed
  // while its result waits.
  ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin(), kWalk.begin() + 10)));
  s.signal(SIGKILL);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->signal, SIGKILL) << end->describe();
  // Heading, the clearance's block and the bending force's, up to its blank line.
  const std::vector<std::string> all = with_version(kTextRecord);
  expect_lines(masked_lines(contents(file), false),
               std::vector<std::string>(all.begin(), all.begin() + 21));
}

TEST(Record, AFileThatCannotBeOpenedIsRefusedBeforeTheScreen) {
  Scratch scratch;
  for (const std::string& file : {scratch.path("no/such/folder.txt"), scratch.dir}) {
    SCOPED_TRACE(file);
    pty::Options o = recording(file);
    o.record = true;
    Session s(o);
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->exited && end->code == 2) << end->describe();
    s.pump(50);
    EXPECT_EQ(s.output(), "") << "bytes reached the terminal";
    const std::string err = s.error_output();
    EXPECT_TRUE(err.starts_with("kalip: cannot open the record file '" + file + "': ")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(restored(s));
  }
}

// A disk that fills up while the program runs: a tmpfs of two pages, one
// taken by another file, the record's own nearly full.
struct TinyDisk {
  std::string dir;
  bool mounted = false;
  explicit TinyDisk(const std::string& at) : dir(at) {
    ::mkdir(dir.c_str(), 0700);
    mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k") == 0;
  }
  ~TinyDisk() {
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
};

TEST(Record, AFullDiskIsToldAtTheEndWithStatus74) {
  Scratch scratch;
  TinyDisk disk(scratch.path("disk"));
  std::string file, seed;
  if (disk.mounted) {
    { std::ofstream(disk.dir + "/other") << "x"; }
    file = disk.dir + "/r.txt";
    // Room for the heading and not for a block.
    seed = std::string(3900, 'k') + "\n";
    std::ofstream(file) << seed;
  } else {
    // Not root, or no tmpfs here: a device that is always full.
    file = "/dev/full";
  }
  Session s(recording(file));
  ASSERT_TRUE(reach_main_menu(s));
  // The program goes on after the failed write: the clearance and back.
  ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin(), kWalk.begin() + 7)));
  auto end = leave(s);
  ASSERT_TRUE(end) << pty::dump(s);
  EXPECT_TRUE(end->exited && end->code == 74) << end->describe();
  EXPECT_TRUE(restored(s));
  EXPECT_EQ(s.error_output(), "kalip: the record file '" + file +
                                  "' could not be written (No space left on device); 1 "
                                  "calculation not recorded\n");
  if (disk.mounted) {
    // What was there stays, the heading came, no part of the block.
    std::vector<std::string> want{seed.substr(0, seed.size() - 1)};
    const std::vector<std::string> all = with_version(kTextRecord);
    want.insert(want.end(), all.begin(), all.begin() + 3);
    expect_lines(masked_lines(contents(file), false), want);
  }
}

}  // namespace
}  // namespace kalip::e2e
