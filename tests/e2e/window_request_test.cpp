// A window too small at start: the program asks the terminal for 80 × 25,
// growing only what is short, and gives the window its size back at the
// end if it grew it and nobody changed it since.
#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;
using Request = pty::Session::SizeRequest;

constexpr const char* kNotice = "Pencere en az 80 × 25 olmalı";
constexpr const char* kHint = "Pencereyi büyütün ya da terminali 25 satırla başlatın.";
constexpr const char* kLeaveScreen = "\x1b[?1049l";

// The notice and the hint, each cut at the window's edge.
bool shows_notice(Session& s) {
  return s.wait_for([&] {
    const std::string one = s.row_text(1), two = s.row_text(2);
    return one.starts_with(std::string(kNotice).substr(0, s.cols() < 28 ? s.cols() : 200)) &&
           two.starts_with("Pencereyi büyütün") &&
           std::string(kHint).starts_with(two.substr(0, two.find_last_not_of(' ') + 1));
  }, kLong);
}

// Somewhere on the screen: a window larger than the screen shows it in its
// middle.
bool shows(Session& s, const char* text) {
  return s.wait_for([&] { return s.screen_text().find(text) != std::string::npos; }, kLong);
}

struct When {
  const char* name;
  int rows, cols;
  std::vector<std::string> env;  // TERM=… replaces xterm-256color
  std::vector<Request> asked;    // at start
};

// Asked for exactly what is short, and only where a request can work.
TEST(WindowRequest, AskedOnlyWhereTheWindowIsShortAndNoMultiplexerIsBetween) {
  const When cases[] = {
      {"one row short", 24, 80, {}, {{25, 80}}},
      {"one column short", 25, 79, {}, {{25, 80}}},
      {"short of both", 10, 40, {}, {{25, 80}}},
      {"low but wide: the width stays", 20, 132, {}, {{25, 132}}},
      {"tall but narrow: the height stays", 50, 60, {}, {{50, 80}}},
      {"large enough", 25, 80, {}, {}},
      {"larger", 40, 120, {}, {}},
      {"inside tmux", 24, 80, {"TMUX=/tmp/tmux-0/default,1,0"}, {}},
      {"inside screen", 24, 80, {"STY=1.pts-0.host"}, {}},
      {"TERM of screen", 24, 80, {"TERM=screen-256color"}, {}},
      {"TERM of tmux", 24, 80, {"TERM=tmux-256color"}, {}},
      {"Linux console", 24, 80, {"TERM=linux"}, {}},
  };
  for (const When& w : cases) {
    SCOPED_TRACE(w.name);
    pty::Options o = options(w.rows, w.cols);
    for (const std::string& e : w.env) {
      if (e.starts_with("TERM="))
        o.term = e.substr(5);
      else
        o.env.push_back(e);
    }
    Session s(o);
    if (w.rows >= 25 && w.cols >= 80)
      ASSERT_TRUE(shows(s, kContinue)) << pty::dump(s);
    else
      ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
    EXPECT_EQ(s.size_requests(), w.asked);
    s.signal(SIGTERM);
    ASSERT_TRUE(s.wait_exit(kLong)) << pty::dump(s);
    EXPECT_EQ(s.size_requests(), w.asked) << "nothing given back that was not taken";
    EXPECT_TRUE(restored(s));
  }
}

// A terminal that grows within the wait: the opening screen comes at once,
// never the notice, and the window gets its old size back at the end,
// before the terminal is given back.
TEST(WindowRequest, AGrowingTerminalShowsTheOpeningScreenAndGetsItsSizeBack) {
  for (int delay_ms : {0, 50, 150}) {  // well within the wait, also on a busy machine
    SCOPED_TRACE(delay_ms);
    pty::Options o = options(24, 80);
    o.obeys_size_requests = true;
    o.resize_delay_ms = delay_ms;
    o.record = true;
    Session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    EXPECT_EQ(s.rows(), 25);
    EXPECT_EQ(s.output().find("Pencere"), std::string::npos) << "the notice was shown";
    // Asked after the start-up questions, whose answers it does not hold up.
    EXPECT_GT(s.output().find("\x1b[8;25;80t"), s.output().find("\x1b[c"));
    ASSERT_TRUE(quit(s));
    const std::vector<Request> asked = {{25, 80}, {24, 80}};
    EXPECT_EQ(s.size_requests(), asked);
    const std::size_t back = s.output().rfind("\x1b[8;24;80t");
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(back, s.output().rfind(kLeaveScreen)) << "the size goes back while the screen is held";
    EXPECT_TRUE(restored(s));
  }
}

// Given back only what was taken: the short side.
TEST(WindowRequest, OnlyTheShortSideIsGivenBack) {
  pty::Options o = options(30, 70);
  o.obeys_size_requests = true;
  Session s(o);
  ASSERT_TRUE(shows(s, kContinue)) << pty::dump(s);
  EXPECT_EQ(s.cols(), 80);
  EXPECT_EQ(s.rows(), 30);
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong)) << pty::dump(s);
  const std::vector<Request> asked = {{30, 80}, {30, 70}};
  EXPECT_EQ(s.size_requests(), asked);
}

// The user changed the size after the program did: the window is theirs.
TEST(WindowRequest, AWindowResizedSinceKeepsItsSize) {
  for (const auto& [rows, cols] : {std::pair{30, 100}, std::pair{24, 80}}) {
    pty::Options o = options(24, 80);
    o.obeys_size_requests = true;
    Session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    s.resize(rows, cols);
    if (rows >= 25)
      ASSERT_TRUE(shows(s, kMainTitle)) << pty::dump(s);
    else {
      ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
      s.resize(26, 80);
      ASSERT_TRUE(shows(s, kMainTitle)) << pty::dump(s);
    }
    s.signal(SIGTERM);
    ASSERT_TRUE(s.wait_exit(kLong)) << pty::dump(s);
    const std::vector<Request> asked = {{25, 80}};
    EXPECT_EQ(s.size_requests(), asked) << rows << "x" << cols;
  }
}

// A terminal that ignores the request: the notice says how to go on, and
// once the user makes the window large enough the program starts as usual;
// nothing is given back, since the program changed nothing.
TEST(WindowRequest, ATerminalThatStaysSmallGetsTheHintAndNothingBack) {
  Session s(options(24, 80));
  ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
  s.resize(25, 80);
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(quit(s));
  const std::vector<Request> asked = {{25, 80}};
  EXPECT_EQ(s.size_requests(), asked);
  EXPECT_TRUE(restored(s));
}

// A terminal that grows later than the wait: the program shows the notice,
// then goes on as usual when the size comes; the growth is not taken as the
// program's, so nothing is given back.
TEST(WindowRequest, GrowthAfterTheWaitIsNotGivenBack) {
  pty::Options o = options(24, 80);
  o.obeys_size_requests = true;
  o.resize_delay_ms = 1500;
  Session s(o);
  ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(quit(s));
  const std::vector<Request> asked = {{25, 80}};
  EXPECT_EQ(s.size_requests(), asked);
}

// An ending signal and a crash give the size back too.
TEST(WindowRequest, SignalsGiveTheSizeBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    pty::Options o = options(24, 80);
    o.obeys_size_requests = true;
    o.record = true;
    Session s(o);
    ASSERT_TRUE(reach_main_menu(s));
    s.signal(sig);
    ASSERT_TRUE(s.wait_exit(kLong)) << pty::dump(s);
    const std::vector<Request> asked = {{25, 80}, {24, 80}};
    EXPECT_EQ(s.size_requests(), asked);
    EXPECT_LT(s.output().rfind("\x1b[8;24;80t"), s.output().rfind(kLeaveScreen));
    EXPECT_TRUE(restored(s));
  }
}

// A crash after the user resized the window leaves the window alone.
TEST(WindowRequest, ACrashInAWindowResizedSinceLeavesItsSize) {
  pty::Options o = options(24, 80);
  o.obeys_size_requests = true;
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  s.resize(40, 100);
  ASSERT_TRUE(shows(s, kMainTitle)) << pty::dump(s);
  s.signal(SIGSEGV);
  ASSERT_TRUE(s.wait_exit(kLong)) << pty::dump(s);
  const std::vector<Request> asked = {{25, 80}};
  EXPECT_EQ(s.size_requests(), asked);
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
