// A window too small for the screen: the program stands still behind the
// notice, keys refused, and goes on as it was once the window is large
// enough again; also where no resize signal can reach it.
#include <string>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

constexpr const char* kNotice = "Pencere en az 80 × 25 olmalı";

bool shows_notice(Session& s) { return s.wait_text(1, kNotice, 1, kLong); }

// Pumps the program's output for `ms`, whatever it does.
void keep_watching(Session& s, int ms) { s.wait_for([] { return false; }, ms); }

// Keys typed behind the notice are refused with a bell and none is kept;
// the screen comes back as it was. That the result's wait stands still
// meanwhile is the pause's unit tests' (the back end tells how long it
// stood still, the console adds it to the wait).
TEST(SmallWindow, KeysAreRefusedBehindTheNoticeAndTheResultComesBack) {
  Session s(options());
  ASSERT_TRUE(reach_clearance_result(s));
  const std::string result = s.screen_text();

  s.resize(24, 79);
  ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
  const int bells = s.bells();
  // The clearance menu's road into its input screen, and a value.
  for (const char* key : {"x", "1", "1", "1", "35", "\r"}) {
    s.send(key);
    keep_watching(s, 150);
  }
  EXPECT_GT(s.bells(), bells);
  EXPECT_TRUE(s.wait_text(1, kNotice)) << pty::dump(s);

  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for([&] { return s.screen_text() == result; }, kLong)) << pty::dump(s);

  // A key ends the wait; the clearance menu takes it, matches nothing and
  // waits: none of the keys typed behind the notice were kept.
  s.send("x");
  ASSERT_TRUE(s.wait_text(12, kClearanceItem, 26, kLong)) << pty::dump(s);
  keep_watching(s, 500);
  EXPECT_TRUE(s.wait_text(12, kClearanceItem, 26, 0)) << pty::dump(s);
  EXPECT_FALSE(s.cursor_visible());
  EXPECT_TRUE(s.running());
}

TEST(SmallWindow, WithoutAControllingTerminalTheSizeIsStillFollowed) {
  pty::Options o = options();
  o.controlling_terminal = false;
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  s.resize(24, 79);
  ASSERT_TRUE(shows_notice(s)) << pty::dump(s);
  s.resize(25, 80);
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  ASSERT_TRUE(quit(s));
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
