// What the terminal sends besides keys: strings it answers with (colour
// reports, capability replies) and replies that come in pieces, as over a
// slow line. None of it may act as a key.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

const std::string kColourReport = "\x1b]11;rgb:0000/0000/0000\x1b\\";
const std::string kCapabilityReply = "\x1bP1+r544e=787465726d\x1b\\";
constexpr const char* kFlangingTitle = "║ KENARLAMA KALIPLARI ║";

// "4" at the main menu shows the flanging menu; from anywhere else it
// shows something else.
::testing::AssertionResult main_menu_takes_4(Session& s) {
  s.send("4");
  if (s.wait_text(8, kFlangingTitle, 26, kLong)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no flanging menu\n" << pty::dump(s);
}

TEST(TerminalStrings, AtTheMainMenuAStringIsNoKey) {
  for (const std::string& reply : {kColourReport, kCapabilityReply}) {
    Session s(options());
    ASSERT_TRUE(reach_main_menu(s));
    s.send(reply);
    EXPECT_TRUE(main_menu_takes_4(s));
    EXPECT_TRUE(s.running());
  }
}

TEST(TerminalStrings, AtAPromptAStringTypesNothing) {
  Session s(options());
  ASSERT_TRUE(reach_clearance_input(s));
  const int row = s.cursor_row(), col = s.cursor_col();
  const int bells = s.bells();
  s.send(kColourReport + "7");
  ASSERT_TRUE(s.wait_text(row, "7", col, kLong)) << pty::dump(s);
  EXPECT_EQ(s.text_at(row, col, 25), "7" + std::string(24, ' ')) << pty::dump(s);
  EXPECT_EQ(s.bells(), bells);
}

TEST(CharactersBeyondTheCodePage, AreRefusedWithABeepAtAPrompt) {
  // The euro sign, an emoji and a CJK character in UTF-8, and a Latin-5
  // terminal's "ş", which is no UTF-8 at all.
  for (const std::string text : {"€", "😀", "漢", "\xFE"}) {
    Session s(options());
    ASSERT_TRUE(reach_clearance_input(s));
    const int row = s.cursor_row(), col = s.cursor_col();
    const int bells = s.bells();
    s.send(text);
    EXPECT_TRUE(s.wait_for([&] { return s.bells() > bells; }, kLong)) << "no beep for " << text;
    s.send("7");
    ASSERT_TRUE(s.wait_text(row, "7", col, kLong)) << pty::dump(s);
    EXPECT_EQ(s.text_at(row, col, 3), "7  ") << text;
  }
}

TEST(SplitReplies, AStartUpReplyInTwoPiecesPressesNoKey) {
  pty::Options o = options();
  o.replies = pty::Replies::None;
  Session s(o);
  ASSERT_TRUE(s.wait_for([&] { return s.attribute_queries() >= 1; }, kLong));
  // The answer to the device attributes query, cut in two as a slow line
  // may deliver it.
  s.send("\x1b[?6");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  s.send("2;22c");
  ASSERT_TRUE(at_opening(s));
  // Taken for keys, the reply would have left the opening screen and
  // opened the bending menu, which takes these two keys otherwise.
  s.send("2");
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  EXPECT_TRUE(main_menu_takes_4(s));
}

TEST(SplitReplies, AStartUpReplySplitAfterItsEscPressesNoKey) {
  // The ESC alone for longer than an Esc key's wait, within the time the
  // answers are awaited and beyond it; two terminals' answers.
  for (int gap_ms : {100, 600}) {
    for (const char* rest : {"[?62;22c", "[?1;2c"}) {
      SCOPED_TRACE(std::to_string(gap_ms) + " ms, ESC " + rest);
      pty::Options o = options();
      o.replies = pty::Replies::None;
      Session s(o);
      ASSERT_TRUE(s.wait_for([&] { return s.attribute_queries() >= 1; }, kLong));
      s.send("\x1b");
      std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
      s.send(rest);
      // Taken for keys, the Esc would have left the opening screen, and
      // the digit picked from the main menu.
      ASSERT_TRUE(at_opening(s)) << pty::dump(s);
      s.send("2");
      ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
      EXPECT_TRUE(main_menu_takes_4(s));
      EXPECT_TRUE(s.running());
    }
  }
}

// Mouse tracking left on by an earlier program: X10 reports are CSI M and
// three bytes (button, column and row plus 32): a click at column 17 is
// "1" there, which as a key would pick the cutting menu.
const std::string kX10Click = "\x1b[M 1%";
const std::string kX10Release = "\x1b[M#1%";
const std::string kSgrClick = "\x1b[<0;17;5M\x1b[<0;17;5m";

TEST(MouseReports, AtTheMainMenuAReportIsNoKey) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.send(kX10Click + kX10Release + kSgrClick);
  EXPECT_TRUE(main_menu_takes_4(s));
}

TEST(MouseReports, AtAPromptAReportTypesNothing) {
  Session s(options());
  ASSERT_TRUE(reach_clearance_input(s));
  const int row = s.cursor_row(), col = s.cursor_col();
  s.send(kX10Click + kX10Release + "7");
  ASSERT_TRUE(s.wait_text(row, "7", col, kLong)) << pty::dump(s);
  EXPECT_EQ(s.text_at(row, col, 5), "7    ") << pty::dump(s);
}

TEST(MouseReports, TrackingIsTurnedOffAtStartAndLeftOff) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  const int modes[] = {9, 1000, 1001, 1002, 1003, 1005, 1006, 1015, 1016};
  for (int m : modes) EXPECT_FALSE(s.mode(m, true)) << "mode " << m << " not turned off";
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  s.pump(100);
  for (int m : modes) EXPECT_FALSE(s.mode(m, true)) << "mode " << m << " on at the end";
}

}  // namespace
}  // namespace kalip::e2e
