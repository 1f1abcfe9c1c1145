// The real program as a screen reader meets it: where the terminal's
// hidden cursor stands once a screen is drawn, and with --screen-reader an
// opening and a closing screen that show their whole message and then
// write nothing more.
#include <string>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// The hidden cursor at (row, col) once the program has stopped writing.
::testing::AssertionResult parked_at(Session& s, int row, int col) {
  s.wait_quiet(300, kLong);
  if (s.cursor_visible()) return ::testing::AssertionFailure() << "the cursor is shown";
  if (s.cursor_row() == row && s.cursor_col() == col) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "cursor at " << s.cursor_row() << "," << s.cursor_col()
                                       << ", wanted " << row << "," << col << "\n" << pty::dump(s);
}

TEST(ScreenReader, TheHiddenCursorStandsOnTheLineThatMatters) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  EXPECT_TRUE(parked_at(s, 21, 45));  // the choice brackets
  s.send("1");
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong)) << pty::dump(s);
  s.send("1");
  ASSERT_TRUE(s.wait_text(12, kClearanceItem, 26, kLong)) << pty::dump(s);
  EXPECT_TRUE(parked_at(s, 21, 45));
  s.send("1");
  ASSERT_TRUE(s.wait_text(11, kShearPrompt, 26, kLong)) << pty::dump(s);
  s.send("36\r2\r");
  ASSERT_TRUE(s.wait_text(11, kClearanceLabel, 26, kLong)) << pty::dump(s);
  EXPECT_TRUE(parked_at(s, 11, 26));  // the value's line
  s.send("3");                        // back to the cutting menu during the wait
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong)) << pty::dump(s);
  EXPECT_TRUE(parked_at(s, 21, 45));
  // A negative shear strength: the error report's message line.
  s.send("1");
  ASSERT_TRUE(s.wait_text(12, kClearanceItem, 26, kLong)) << pty::dump(s);
  s.send("1");
  ASSERT_TRUE(s.wait_text(11, kShearPrompt, 26, kLong)) << pty::dump(s);
  s.send("-36\r");
  ASSERT_TRUE(s.wait_text(12, kThicknessPrompt, 26, kLong)) << pty::dump(s);
  s.send("2\r");
  ASSERT_TRUE(s.wait_text(12, "Illegal function call", 1, kLong)) << pty::dump(s);
  ASSERT_TRUE(s.wait_text(14, "Hit any key to return to system", 1, kLong)) << pty::dump(s);
  EXPECT_TRUE(parked_at(s, 12, 1));
  s.send(" ");
  auto e = s.wait_exit(kLong);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, 1) << e->describe();
  EXPECT_TRUE(restored(s));
}

// Nothing is written for `ms`: nothing on the screen moves by itself.
::testing::AssertionResult stands_still(Session& s, int ms) {
  s.wait_quiet(300, kLong);
  const std::size_t before = s.bytes_written();
  s.wait_quiet(ms, kLong);
  if (s.bytes_written() == before) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s.bytes_written() - before << " bytes written";
}

TEST(ScreenReader, TheOptionHoldsTheOpeningAndClosingMessagesStill) {
  pty::Options o = options();
  o.arguments = {"--screen-reader"};
  Session s(o);
  ASSERT_TRUE(at_opening(s)) << pty::dump(s);
  EXPECT_TRUE(s.wait_text(11, "SORKAVA ENDÜSTRİ MESLEK LİSESİ KALIP HESAPLARI", 3, kLong)) << pty::dump(s);
  EXPECT_TRUE(s.wait_text(12, "OPERATÖR...NEDİRHAN TOLUNBAYIR...", 24, kLong));
  EXPECT_TRUE(s.wait_text(13, "YAZAN...TEVO FARDI...", 30, kLong));
  EXPECT_TRUE(stands_still(s, 1000));
  EXPECT_TRUE(parked_at(s, 20, 25));
  EXPECT_FALSE(s.cell(20, 53).blink);  // the dots after DEVAM
  EXPECT_EQ(s.cell(20, 53).text, ".");
  s.send("x");
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  s.send("6");
  ASSERT_TRUE(s.wait_text(13, "......LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ.....", 18, kLong)) << pty::dump(s);
  EXPECT_TRUE(stands_still(s, 500));
  EXPECT_TRUE(parked_at(s, 13, 1));
  s.send("q");
  auto e = s.wait_exit(kLong);
  ASSERT_TRUE(e) << pty::dump(s);
  EXPECT_EQ(e->code, 0) << e->describe();
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
