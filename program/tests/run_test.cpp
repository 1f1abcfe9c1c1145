// One run of the program on a platform of the test's own: what is asked of
// the platform, in which order, and the exit status of every way a run
// ends.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "program/platform.h"
#include "terminal/testing/fake_terminal.h"

namespace kalip::program {
namespace {

// Notes whether the start's memory handler is still set when the first
// screen is drawn; optionally ends the run as a signal would once the
// script runs out.
class Term : public testing::FakeTerminal {
 public:
  using FakeTerminal::FakeTerminal;
  int end_by_signal = 0;
  bool handler_at_first_frame = false;
  bool still = false;  // the first frame held still, for a screen reader
  void present(const Screen& screen) override {
    if (presents == 0) {
      handler_at_first_frame = std::get_new_handler() != nullptr;
      still = screen.still;
    }
    FakeTerminal::present(screen);
  }
  Wake wait_input(std::int64_t deadline, std::vector<InputEvent>& out) override {
    if (end_by_signal != 0 && script_empty()) {
      Wake w;
      w.end = ProgramEnd{1, end_by_signal};
      return w;
    }
    return FakeTerminal::wait_input(deadline, out);
  }
};

void start_handler() {}

class FakePlatform : public Platform {
 public:
  FakePlatform() { std::set_new_handler(start_handler); }
  ~FakePlatform() override { std::set_new_handler(nullptr); }

  std::vector<std::string> args;
  Language lang = Language::English;
  bool output_fails = false;
  std::optional<Refusal> refuse;
  bool cannot_take = false;
  testing::FakeClock clock_;
  Term term{clock_};
  // With a documents folder of its own: the daily record's path, or none.
  bool daily = false;
  std::optional<std::string> daily_path;
  // What the run asked for, in order: "out: ...", "err: ...", "refusal?",
  // "take", "give back", "kept", "exit S signal N".
  std::vector<std::string> log;

  bool offers_daily_record() override { return daily; }
  std::optional<std::string> daily_record(const LocalTime& day, std::string& error) override {
    if (!daily_path) error = "Access is denied";
    return daily_path ? std::optional(*daily_path + daily_record_name(day)) : std::nullopt;
  }
  void keep_on_screen() override { log.push_back("kept"); }

  std::vector<std::string> arguments() override { return args; }
  Language language() override { return lang; }
  bool write_output(std::string_view utf8) override {
    log.push_back("out: " + std::string(utf8));
    return !output_fails;
  }
  void write_error(std::string_view utf8) override { log.push_back("err: " + std::string(utf8)); }
  std::optional<Refusal> refusal() override {
    log.push_back("refusal?");
    return refuse;
  }
  Clock& clock() override { return clock_; }
  Terminal* take_terminal(std::string& line) override {
    log.push_back("take");
    if (cannot_take) {
      line = "kalip: cannot take the terminal over: Too many open files\n";
      return nullptr;
    }
    return &term;
  }
  void give_back_terminal() override { log.push_back("give back"); }
  int exit_status(const shell::Ending& ending, int status) override {
    log.push_back("exit " + std::to_string(status) + " signal " + std::to_string(ending.signal));
    return status;
  }

  bool touched(const std::string& what) const {
    for (const std::string& l : log)
      if (l == what) return true;
    return false;
  }
  // The lines written to standard error, in order.
  std::vector<std::string> errors() const {
    std::vector<std::string> e;
    for (const std::string& l : log)
      if (l.starts_with("err: ")) e.push_back(l.substr(5));
    return e;
  }
};

std::string temp_path(const char* name) { return ::testing::TempDir() + name; }

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::string read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Run, TheCommandLineIsAnsweredWithoutLookingAtTheTerminal) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // how standard output begins, or nullptr for nothing
    const char* err;  // the error line, or nullptr for none
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: kalip [OPTION]\n", nullptr},
      {{"--version"}, 0, "kalip " KALIP_VERSION "\n", nullptr},
      {{"--materials"}, 0, "Typical strengths of sheet under 3 mm", nullptr},
      {{"--record", "x.txt", "--help"}, 0, "Usage: ", nullptr},
      {{"foo"}, 2, nullptr, "kalip: unknown option 'foo' (options: kalip --help)\n"},
      {{"--record"}, 2, nullptr, "kalip: --record needs a file name (kalip --record FILE)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    FakePlatform p;
    p.args = c.args;
    // Asked from a script or a pipe: what would refuse a run does not count.
    p.refuse = Refusal{2, "kalip: standard input and output must be a terminal\n"};
    EXPECT_EQ(run(p), c.status);
    std::vector<std::string> want;
    if (c.out) want.push_back("out: ");
    if (c.err) want.push_back(std::string("err: ") + c.err);
    ASSERT_EQ(p.log.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(p.log[i].starts_with(want[i])) << p.log[i];
    if (c.out) {
      EXPECT_TRUE(p.log[0].substr(5).starts_with(c.out)) << p.log[0];
    }
    EXPECT_EQ(p.term.presents, 0);
  }
}

TEST(Run, OutputThatCannotBeWrittenIsAFailure) {
  for (const char* arg : {"--help", "--version", "--materials"}) {
    FakePlatform p;
    p.args = {arg};
    p.output_fails = true;
    EXPECT_EQ(run(p), 1) << arg;
  }
  FakePlatform p;
  p.args = {"foo"};
  p.output_fails = true;
  EXPECT_EQ(run(p), 2);
}

TEST(Run, TheHelpIsThePlatformsAndInItsLanguage) {
  struct Windows : FakePlatform {
    const HelpText& help() override { return kConsoleHelp; }
  };
  Windows w;
  w.args = {"--help"};
  w.lang = Language::Turkish;
  EXPECT_EQ(run(w), 0);
  ASSERT_EQ(w.log.size(), 1u);
  EXPECT_EQ(w.log[0], "out: " + std::string(kConsoleHelp.turkish));
}

// Before anything is touched: no terminal taken, no record file made.
TEST(Run, ARefusalIsOneLineAndItsStatus) {
  const std::string path = temp_path("kalip_run_refused.txt");
  std::remove(path.c_str());
  for (const Refusal& r : {Refusal{2, "kalip: standard input and output must be a terminal\n"},
                           Refusal{71, "kalip: not enough memory to start\n"}}) {
    FakePlatform p;
    p.args = {"--record", path};
    p.refuse = r;
    EXPECT_EQ(run(p), r.status);
    EXPECT_EQ(p.errors(), std::vector<std::string>{r.line});
    EXPECT_FALSE(p.touched("take"));
    EXPECT_FALSE(exists(path));
  }
}

TEST(Run, ARecordThatCannotBeOpenedIsRefusedBeforeTheTerminalIsTaken) {
  const std::string path = temp_path("no-such-folder/kayıt.txt");
  for (Language l : {Language::English, Language::Turkish}) {
    FakePlatform p;
    p.args = {"--record", path};
    p.lang = l;
    EXPECT_EQ(run(p), 2);
    const std::vector<std::string> errors = p.errors();
    ASSERT_EQ(errors.size(), 1u);
    // The path as it was given, in the message's language.
    EXPECT_NE(errors[0].find("'" + path + "'"), std::string::npos) << errors[0];
    EXPECT_TRUE(errors[0].starts_with(l == Language::Turkish ? "kalip: kayıt dosyası "
                                                             : "kalip: cannot open the record file "))
        << errors[0];
    EXPECT_FALSE(p.touched("take"));
  }
}

TEST(Run, ATerminalThatCannotBeTakenEndsWithStatus71) {
  FakePlatform p;
  p.cannot_take = true;
  EXPECT_EQ(run(p), shell::kNoResource);
  EXPECT_EQ(p.errors(),
            std::vector<std::string>{"kalip: cannot take the terminal over: Too many open files\n"});
  EXPECT_FALSE(p.touched("give back"));
}

// Every way a run ends: the terminal given back before anything is said,
// then the platform's word on the status.
TEST(Run, EveryEndingGivesTheTerminalBackThenItsStatus) {
  struct Case {
    const char* name;
    std::string keys;       // typed at once
    int signal;             // the terminal ends the run so once the keys are out
    int status;             // what the platform is given
    int ending_signal;
    std::vector<std::string> errors;
  };
  const std::string to_a_prompt = "x111";
  const Case cases[] = {
      {"closing screen", "x6x", 0, 0, 0, {}},
      // A negative shear strength: the square root of a negative number.
      {"error report", to_a_prompt + "-36\r2\r", 0, 1, 0, {}},
      {"break", to_a_prompt + "\x03", 0, 130, 0, {}},
      {"signal", "x", SIGTERM, 128 + SIGTERM, SIGTERM, {}},
      // The script runs out: the fake terminal's own exception, which the
      // program does not know.
      {"internal error", "x", 0, 70, 0, {"kalip: internal error\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform p;
    p.term.keys(c.keys);
    p.term.end_by_signal = c.signal;
    // The error report and the break wait for a key of their own, typed later.
    if (c.status == 1 || c.status == 130) p.term.key(Key::ch('q'), p.clock_.now + 100'000'000);
    EXPECT_EQ(run(p), c.status);
    std::vector<std::string> want = {"refusal?", "take", "give back"};
    for (const std::string& e : c.errors) want.push_back("err: " + e);
    want.push_back("exit " + std::to_string(c.status) + " signal " + std::to_string(c.ending_signal));
    EXPECT_EQ(p.log, want);
    // A lack of memory in a run is an error report with the terminal given
    // back, not the start's line and exit.
    EXPECT_FALSE(p.term.handler_at_first_frame);
  }
}

TEST(Run, ARunWithARecordWritesEachCalculation) {
  const std::string path = temp_path("kalip_run_record.txt");
  std::remove(path.c_str());
  FakePlatform p;
  p.args = {"--record=" + path};
  // The cutting clearance, back to the main menu, and out.
  p.term.keys("x11136\r2\r 346x");
  EXPECT_EQ(run(p), 0);
  EXPECT_EQ(p.errors(), std::vector<std::string>{});
  const std::string text = read(path);
  EXPECT_TRUE(text.starts_with("kalip " KALIP_VERSION " · 23.12.2026 09:30:")) << text;
  EXPECT_NE(text.find("  = Kesme Boşluğu              .06  mm\n"), std::string::npos) << text;
  std::remove(path.c_str());
}

TEST(Run, TheScreenReadersRunHoldsTheScreenStill) {
  for (const bool reader : {false, true}) {
    FakePlatform p;
    if (reader) p.args = {"--screen-reader"};
    p.term.keys("x6x");
    EXPECT_EQ(run(p), 0);
    EXPECT_EQ(p.term.still, reader);
  }
}

// The record of the day where the platform keeps one: written there, and
// what is said of it kept on screen until read.
TEST(Run, TheDailyRecordIsThePlatformsAndWhatIsSaidOfItStays) {
  const std::string folder = temp_path("kalip_run_daily_");
  const std::string file = folder + "kalip-2026-12-23.txt";
  std::remove(file.c_str());
  {
    FakePlatform p;
    p.daily = true;
    p.daily_path = folder;
    p.args = {"--record-daily"};
    p.term.keys("x6x");
    EXPECT_EQ(run(p), 0);
    EXPECT_TRUE(read(file).starts_with("kalip " KALIP_VERSION " · 23.12.2026 ")) << file;
    EXPECT_FALSE(p.touched("kept"));
  }
  std::remove(file.c_str());
  for (Language l : {Language::English, Language::Turkish}) {
    FakePlatform p;
    p.daily = true;
    p.lang = l;
    p.args = {"--record-daily"};
    EXPECT_EQ(run(p), 2);
    EXPECT_EQ(p.log, (std::vector<std::string>{
                         "refusal?",
                         l == Language::Turkish
                             ? "err: kalip: Belgeler klasörü bulunamadı: Access is denied\n"
                             : "err: kalip: the Documents folder cannot be found: Access is denied\n",
                         "kept"}));
  }
  FakePlatform p;
  p.daily = true;
  p.daily_path = temp_path("no-such-folder/");
  p.args = {"--record-daily"};
  EXPECT_EQ(run(p), 2);
  ASSERT_EQ(p.log.size(), 3u);
  EXPECT_TRUE(p.log[1].starts_with("err: kalip: cannot open the record file ")) << p.log[1];
  EXPECT_EQ(p.log[2], "kept");
  // Where the platform has no such record, the option is not one.
  FakePlatform elsewhere;
  elsewhere.args = {"--record-daily"};
  EXPECT_EQ(run(elsewhere), 2);
  EXPECT_FALSE(elsewhere.touched("take"));
}

}  // namespace
}  // namespace kalip::program
