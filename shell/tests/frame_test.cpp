// The opening screen, the main menu and the closing screen, run with a main
// menu of the tests' own.
#include <gtest/gtest.h>

#include "screens/boxes.h"
#include "shell/pieces.h"
#include "shell/tests/screen_check.h"

namespace kalip::testing {
namespace {

using screens::Frame;
using screens::Next;
using screens::Num;

constexpr const char* kOpeningMessageStart =
    "SORKAVA ENDÜSTRİ MESLEK LİSESİ KALIP HESAPLARI PROGRAMINA HOŞGELDİNİZ.......";
constexpr const char* kRule =
    "════════════════════════════════════════════════════════════════════════════════";

// The main menu of these tests: a sub-menu that leads back, and the
// closing screen.
extern const screens::Menu kSubMenu;
const screens::Menu kMainMenu{
    .name = "test main menu",
    .title = screens::title<"ANA">(4),
    .items = screens::items<10, "ALT MENÜ", "ÇIKIŞ">(7),
    .choices = {Next::to(kSubMenu), Next::to(Frame::Closing)},
};
const screens::Menu kSubMenu{
    .name = "test sub-menu",
    .title = screens::title<"ALT">(4),
    .items = screens::items<10, "GERİ">(7),
    .choices = {Next::to(Frame::MainMenu)},
};

class FrameTest : public ScreenTest {
 protected:
  FrameTest() : ScreenTest(kMainMenu) {}
};

std::string row_codes(const Screen& s, int row) {
  std::string codes;
  for (int c = 1; c <= Screen::kCols; ++c) codes += static_cast<char>(s.at(row, c).code);
  return codes;
}

bool all_blank(const Screen& s) {
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (s.at(r, c).code != ' ') return false;
  return true;
}

TEST(MarqueeText, LeadInThenMessage) {
  const std::string opening = shell::opening_marquee_text();
  const std::string closing = shell::closing_marquee_text();
  ASSERT_EQ(opening.size(), 264u);
  ASSERT_EQ(closing.size(), 279u);
  EXPECT_EQ(opening.substr(0, 80), std::string(80, '\0'));
  EXPECT_EQ(closing.substr(0, 80), std::string(80, '\0'));

  // The pieces of the messages where they belong, with their blank runs.
  EXPECT_EQ(cp857::to_utf8(opening.substr(80, 76)), kOpeningMessageStart);
  EXPECT_EQ(opening.substr(156, 24), std::string(24, ' '));
  EXPECT_EQ(cp857::to_utf8(opening.substr(180, 33)), "OPERATÖR...NEDİRHAN TOLUNBAYIR...");
  EXPECT_EQ(opening.substr(213, 23), std::string(23, ' '));
  EXPECT_EQ(cp857::to_utf8(opening.substr(236, 21)), "YAZAN...TEVO FARDI...");
  EXPECT_EQ(opening.substr(257), std::string(7, ' '));

  EXPECT_EQ(cp857::to_utf8(closing.substr(80, 84)),
            " BU PROGRAMI SABIRLA KULLANDIĞINIZ İÇİN TEŞEKKÜREDERİM.....SEVGİ VE SAYGILARIMLA....");
  EXPECT_EQ(closing.substr(164, 70), std::string(70, ' '));
  EXPECT_EQ(cp857::to_utf8(closing.substr(234)), "......LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ.....");

  EXPECT_EQ(shell::double_line_rule(), std::string(80, static_cast<char>(205)));
}

class OpeningScreen : public FrameTest {
 protected:
  void SetUp() override { term.record_frames = true; }
  // A key that arrives during the pause of marquee step `step` (1-based).
  void key_during_step(int step, Key k = Key::ch('x')) {
    term.key(k, clock.now + (step - 1) * shell::kMarqueeStepUs + 1);
  }
};

TEST_F(OpeningScreen, FirstStepShowsTheWholeScreen) {
  key_during_step(1);
  EXPECT_EQ(run(Next::to(Frame::Opening)), Next::to(Frame::MainMenu));
  ASSERT_EQ(term.frames.size(), 1u);
  const Screen& s = term.frames[0];

  // 79 blank (code 0) cells and the message's first letter at column 80.
  expect_screen(s, {{2, 68, "12-23-2026"},
                    {3, 69, "09:30:16"},
                    {10, 1, kRule},
                    {12, 80, "S"},
                    {14, 1, kRule},
                    {20, 25, "DEVAM İÇİN BİR TUŞA BASINIZ"},
                    {20, 53, "...."}});
  EXPECT_EQ(row_codes(s, 12).substr(0, 79), std::string(79, '\0'));

  EXPECT_TRUE(has_attr(s, 20, 25, 27, 0x09));
  EXPECT_TRUE(has_attr(s, 20, 53, 4, 0x89));
  EXPECT_TRUE(has_attr(s, 2, 68, 10, 0x07));
  EXPECT_TRUE(has_attr(s, 12, 1, 80, 0x07));
  EXPECT_TRUE(has_attr(s, 10, 1, 80, 0x07));
  EXPECT_EQ(s.palette()[0], 8);
  EXPECT_FALSE(s.cursor_visible);

  // The key is consumed and the screen cleared for the main menu.
  EXPECT_TRUE(console.queue().empty());
  EXPECT_TRUE(all_blank(screen()));
}

TEST_F(OpeningScreen, BandMovesOneColumnPerStep) {
  key_during_step(81);
  run(Next::to(Frame::Opening));
  ASSERT_EQ(term.frames.size(), 81u);
  const std::string opening = shell::opening_marquee_text();
  for (int step : {1, 2, 40, 79, 80, 81}) {
    // Step k shows the text from position k + 1.
    const std::string expected = opening.substr(static_cast<std::size_t>(step), 80);
    EXPECT_EQ(row_codes(term.frames[static_cast<std::size_t>(step - 1)], 12), expected)
        << "step " << step;
  }
  // After 80 steps the message starts at column 1.
  EXPECT_TRUE(has_text(term.frames[79], 12, 1, kOpeningMessageStart));
  // Each step waits its fixed time before the poll.
  EXPECT_EQ(clock.now, 1'000'000 + 81 * shell::kMarqueeStepUs);
}

TEST_F(OpeningScreen, BandWrapsAroundWithoutShowingTheEmptyWindow) {
  key_during_step(264);
  run(Next::to(Frame::Opening));
  ASSERT_EQ(term.frames.size(), 264u);
  const std::string opening = shell::opening_marquee_text();
  // Step 263 starts at the last position: its last character, then the lead-in.
  EXPECT_EQ(row_codes(term.frames[262], 12), opening.substr(263) + opening.substr(0, 79));
  // The next step starts again at position 2, not at the all-blank position 1.
  EXPECT_EQ(row_codes(term.frames[263], 12), row_codes(term.frames[0], 12));
}

TEST_F(OpeningScreen, KeyTypedWhileDrawingIsConsumed) {
  term.keys("1");  // due at once: in the queue before the first poll
  EXPECT_EQ(run(Next::to(Frame::Opening)), Next::to(Frame::MainMenu));
  EXPECT_EQ(term.frames.size(), 1u);
  EXPECT_TRUE(console.queue().empty());
  // The main menu waits for a fresh key: the "1" is gone.
  EXPECT_THROW(run(Next::to(Frame::MainMenu)), ScriptExhausted);
}

TEST_F(OpeningScreen, ExtendedKeyEndsTheBandCtrlBreakDoesNot) {
  term.key(Key::ext(scan::kCtrlBreak));
  key_during_step(3, Key::ext(scan::kF1));
  run(Next::to(Frame::Opening));
  EXPECT_EQ(term.frames.size(), 3u);
  EXPECT_TRUE(console.queue().empty());
}

// Held still, the opening and closing screens draw their message once,
// whole, a line to a row between the rules, and wait for a key: however
// long, the one frame is all (and nothing on it blinks).
class StillFrame : public FrameTest {
 protected:
  void SetUp() override {
    term.record_frames = true;
    console.screen().still = true;
  }
};

TEST_F(StillFrame, OpeningShowsTheWholeMessageOnceAndWaitsForAKey) {
  term.key(Key::ext(scan::kCtrlBreak), clock.now + 5'000'000);  // not a key to the band either
  term.keys("1", clock.now + 60'000'000);
  EXPECT_EQ(run(Next::to(Frame::Opening)), Next::to(Frame::MainMenu));
  // Shown again after Ctrl+Break, as it was.
  ASSERT_EQ(term.frames.size(), 2u);
  const Screen& s = term.frames[0];
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) ASSERT_EQ(term.frames[1].at(r, c), s.at(r, c));
  expect_screen(s, {{2, 68, "12-23-2026"},
                    {3, 69, "09:30:16"},
                    {10, 1, kRule},
                    {11, 3, kOpeningMessageStart},
                    {12, 24, "OPERATÖR...NEDİRHAN TOLUNBAYIR..."},
                    {13, 30, "YAZAN...TEVO FARDI..."},
                    {14, 1, kRule},
                    {20, 25, "DEVAM İÇİN BİR TUŞA BASINIZ"},
                    {20, 53, "...."}});
  EXPECT_TRUE(has_attr(s, 20, 53, 4, 0x09));  // the dots, steady
  EXPECT_EQ(s.palette()[0], 8);
  // The key is consumed, the screen cleared for the main menu, a minute on.
  EXPECT_TRUE(console.queue().empty());
  EXPECT_TRUE(all_blank(screen()));
  EXPECT_GE(clock.now, 60'000'000);
}

TEST_F(StillFrame, ClosingShowsTheWholeMessageOnceThenEnds) {
  term.keys("q", clock.now + 10'000'000);
  EXPECT_EQ(run_to_end(Next::to(Frame::Closing)), 0);
  ASSERT_EQ(term.frames.size(), 2u);  // the message, then the cleared screen
  expect_screen(term.frames[0],
                {{2, 68, "12-23-2026"},
                 {3, 69, "09:30:16"},
                 {10, 1, kRule},
                 {11, 12, "BU PROGRAMI SABIRLA KULLANDIĞINIZ İÇİN TEŞEKKÜREDERİM....."},
                 {12, 28, "SEVGİ VE SAYGILARIMLA...."},
                 {13, 18, "......LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ....."},
                 {14, 1, kRule}});
  EXPECT_TRUE(all_blank(term.shown));
}

class MainMenu : public FrameTest {};

std::vector<Placed> main_menu_screen(const std::string& date, const std::string& time) {
  return menu_frame(date, time) + std::vector<Placed>{
                                      {4, 26, "╔═════╗"},
                                      {5, 26, "║ ANA ║"},
                                      {6, 26, "╚═════╝"},
                                      {7, 26, "╔═══╦══════════╗"},
                                      {8, 26, "║ 1 ║ ALT MENÜ ║"},
                                      {9, 26, "╠═══╬══════════╣"},
                                      {10, 26, "║ 2 ║ ÇIKIŞ    ║"},
                                      {11, 26, "╚═══╩══════════╝"},
                                  };
}

TEST_F(MainMenu, TheMenuGivenToTheLoopDrawnCellByCellWhileItWaits) {
  term.keys("1", clock.now + 2'000'000);
  EXPECT_EQ(run(Next::to(Frame::MainMenu)), Next::to(kSubMenu));
  // What the terminal showed during the wait.
  expect_screen(term.shown, main_menu_screen("12-23-2026", "09:30:16"));
  for (int r = 1; r <= Screen::kRows; ++r) EXPECT_TRUE(has_attr(term.shown, r, 1, 80, 0x07));
  EXPECT_EQ(term.shown.row(), 21);
  EXPECT_EQ(term.shown.col(), 40);
  EXPECT_FALSE(term.shown.cursor_visible);
  EXPECT_EQ(numbers[Num::MenuChoice], 1.0f);
}

TEST_F(MainMenu, EachItemLeadsToItsScreen) {
  term.keys("1");
  EXPECT_EQ(run(Next::to(Frame::MainMenu)), Next::to(kSubMenu));
  term.keys("1");
  // The sub-menu leads back to whichever menu the loop runs as the main menu.
  EXPECT_EQ(run(Next::to(kSubMenu)), Next::to(Frame::MainMenu));
  term.keys("2");
  EXPECT_EQ(run(Next::to(Frame::MainMenu)), Next::to(Frame::Closing));
  EXPECT_EQ(numbers[Num::MenuChoice], 2.0f);
}

TEST_F(MainMenu, KeysMatchingNoItemDrawItAgain) {
  const struct {
    Key key;
    float choice;
  } cases[] = {
      {Key::ch('0'), 0}, {Key::ch('3'), 3}, {Key::ch('7'), 7}, {Key::ch('8'), 8},
      {Key::ch('9'), 9}, {Key::ch('a'), 0}, {Key::ch(' '), 0},
      {Key::ch('\r'), 0}, {Key::ext(scan::kUp), 0}, {Key::ext(scan::kF1), 0},
      {Key::ch('%'), 0},  // a key like any other here, not a type mismatch
  };
  for (const auto& c : cases) {
    numbers[Num::MenuChoice] = 5;
    term.key(c.key);
    EXPECT_EQ(run(Next::to(Frame::MainMenu)), Next::to(kMainMenu)) << "key " << int(c.key.code);
    EXPECT_EQ(numbers[Num::MenuChoice], c.choice) << "key " << int(c.key.code);
    // Nothing of the key is left for the redrawn menu.
    EXPECT_TRUE(console.queue().empty());
  }
}

TEST_F(MainMenu, RedrawnWithAFreshDateAndTime) {
  clock.base = LocalTime{2026, 12, 31, 23, 59, 58, 0};
  term.keys("x", clock.now + 1'500'000);
  const Next again = run(Next::to(Frame::MainMenu));
  EXPECT_TRUE(has_text(term.shown, 2, 68, "12-31-2026"));
  EXPECT_TRUE(has_text(term.shown, 3, 69, "23:59:59"));

  term.keys("1", clock.now + 10'000);
  EXPECT_EQ(run(again), Next::to(kSubMenu));
  expect_screen(term.shown, main_menu_screen("01-01-2027", "00:00:01"));
}

TEST_F(MainMenu, ClosingItemShowsTheClosingScreenThenEnds) {
  term.record_frames = true;
  term.keys("2");
  term.keys("x", clock.now + 5 * shell::kMarqueeStepUs + 1);
  EXPECT_EQ(run_to_end(Next::to(Frame::MainMenu)), 0);
  // The main menu's frame was presented first, then the closing band, then
  // the cleared screen.
  ASSERT_GE(term.frames.size(), 3u);
  EXPECT_TRUE(all_blank(term.shown));
  EXPECT_EQ(term.shown.palette()[0], 8);
}

class ClosingScreen : public FrameTest {
 protected:
  void SetUp() override { term.record_frames = true; }
};

TEST_F(ClosingScreen, BandThenClearedScreenAndNormalEnd) {
  term.keys("x", clock.now + 2 * shell::kMarqueeStepUs + 1);
  EXPECT_EQ(run_to_end(Next::to(Frame::Closing)), 0);
  ASSERT_EQ(term.frames.size(), 4u);  // three steps, then the cleared screen

  const std::string closing = shell::closing_marquee_text();
  const Screen& first = term.frames[0];
  expect_screen(first, {{2, 68, "12-23-2026"}, {3, 69, "09:30:16"}, {10, 1, kRule}, {14, 1, kRule}});
  // The message begins with a blank: the first step shows a blank at column 80.
  EXPECT_EQ(row_codes(first, 12), closing.substr(1, 80));
  EXPECT_EQ(row_codes(term.frames[2], 12), closing.substr(3, 80));
  EXPECT_TRUE(has_text(term.frames[2], 12, 79, "B"));
  EXPECT_EQ(first.palette()[0], 8);
  EXPECT_TRUE(has_attr(first, 12, 1, 80, 0x07));

  EXPECT_TRUE(all_blank(term.shown));
  EXPECT_TRUE(all_blank(screen()));
}

TEST_F(ClosingScreen, KeyTypedAheadEndsItAfterOneStep) {
  term.keys("q");
  EXPECT_EQ(run_to_end(Next::to(Frame::Closing)), 0);
  EXPECT_EQ(term.frames.size(), 2u);  // one step and the cleared screen
  EXPECT_TRUE(console.queue().empty());
  EXPECT_TRUE(all_blank(term.shown));
}

TEST_F(ClosingScreen, KeepsTheColourLeftByEarlierScreens) {
  console.screen().set_colour(9);
  term.keys("q");
  run_to_end(Next::to(Frame::Closing));
  EXPECT_TRUE(has_attr(term.frames[0], 2, 68, 10, 0x09));
  EXPECT_TRUE(has_attr(term.frames[0], 12, 1, 80, 0x09));
}

}  // namespace
}  // namespace kalip::testing
