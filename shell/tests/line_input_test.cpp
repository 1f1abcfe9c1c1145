#include "shell/line_input.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "terminal/model/run_time_error.h"
#include "console/console.h"
#include "terminal/model/cp857.h"
#include "terminal/testing/fake_terminal.h"
#include "console/tests/line_keys.h"

namespace kalip::shell {
namespace {

const std::string kPrompt = "SAÇ KALINLIĞI :";

// A console on a fake terminal. Keys arrive one at a time, each after a wait
// of its own, so every wait for a key leaves a frame behind.
struct Rig {
  // The order of these members matters: the terminal is built on the clock, the console on both, s
  // comes from the console, and next_at reads the clock.
  testing::FakeClock clock;
  testing::FakeTerminal term{clock};
  Console console{term, clock};
  Screen& s = console.screen();
  // When the last key given to type() is due. It lasts between calls, so a later script follows an
  // earlier one.
  std::int64_t next_at = clock.now;

  Rig() { term.record_frames = true; }

  void type(const std::string& script) {
    for (Key k : testing::line_keys(script)) term.key(k, next_at += 1000);
  }
  // All at once, as if typed before the input began.
  void type_ahead(const std::string& script) {
    for (Key k : testing::line_keys(script)) term.key(k);
  }
  // No test types the default start of -99, so a stored 0 can be told from a target left alone.
  float input(int row, int col, const std::string& utf8_prompt = kPrompt, bool plain = false,
              float start = -99) {
    s.move(row, col);
    float target = start;
    numeric_line_input(console, cp857::text(utf8_prompt), plain, target);
    return target;
  }
  // A row of the screen model without its trailing blanks.
  std::string row(int r) const {
    std::string t = s.row_text(r);
    // On a blank row find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the row reads as "".
    return t.erase(t.find_last_not_of(' ') + 1);
  }
};

std::string pad(int blanks, const std::string& text) { return std::string(blanks, ' ') + text; }

// The 15 characters of the prompt fill columns 26 to 40, '?' stands in 41 and a blank in 42, so
// typing begins in column 43.
TEST(LineInput, PromptAndQuestionMarkLeaveTheCursorAfterThem) {
  Rig r;
  r.type("{Enter}");
  r.input(12, 26);
  ASSERT_FALSE(r.term.frames.empty());
  const Screen& waiting = r.term.frames.front();
  EXPECT_EQ(waiting.row(), 12);
  EXPECT_EQ(waiting.col(), 43);
  EXPECT_EQ(r.row(12), pad(25, kPrompt + "?"));
  EXPECT_EQ(r.s.at(12, 42).code, ' ');
}

TEST(LineInput, PlainPromptHasNoQuestionMark) {
  Rig r;
  r.type("4{Enter}");
  EXPECT_EQ(r.input(5, 1, "KESME BOYU", true), 4.0f);
  EXPECT_EQ(r.row(5), "KESME BOYU4");
}

struct ValueCase {
  std::string keys;
  float value;
};

// Blanks inside a number are skipped, and a lone '-' or '.' counts as 0. 16777219 lies halfway
// between the singles 16777218 and 16777220 and goes up to the even one. A typed character
// replaces the one under the cursor unless insert mode is on. The last case gives 29 because Home
// ends insert mode: the second {Ins} turns it on again, {Del} removes the 1, and the 2 goes in
// before the 9.
TEST(LineInput, ValidLinesStoreTheNearestSingle) {
  const ValueCase cases[] = {
      {"{Enter}", 0.0f},
      {"   {Enter}", 0.0f},
      {"  -1.5E2  {Enter}", -150.0f},
      {"1 5{Enter}", 15.0f},
      {".5{Enter}", 0.5f},
      {"5.{Enter}", 5.0f},
      {"-{Enter}", 0.0f},
      {".{Enter}", 0.0f},
      {"E5{Enter}", 0.0f},
      {"12{Right}{Enter}", 12.0f},
      {"12{Tab}{Enter}", 12.0f},
      {"&HFFFF{Enter}", -1.0f},
      {"7#{Enter}", 7.0f},
      {"0.1{Enter}", 0.1f},
      {"16777217{Enter}", 16777216.0f},  // a tie goes to the even neighbour
      {"16777219{Enter}", 16777220.0f},
      {"3.4028235E38{Enter}", FLT_MAX},
      {"-3.4028235E38{Enter}", -FLT_MAX},
      {"1E-50{Enter}", 0.0f},
      {"9{Left}8{Enter}", 8.0f},
      {"{Ins}19{Home}{Ins}{Del}2{Enter}", 29.0f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r;
    r.type(c.keys);
    EXPECT_EQ(r.input(3, 1), c.value);
    EXPECT_EQ(r.s.row(), 4);
    EXPECT_EQ(r.s.col(), 1);
  }
}

struct RedoCase {
  std::string keys;
  std::string message;  // empty: "Redo from start" alone
};

// Enter takes the cursor to row 12 and the answer starts one row further down, so MARKER shows
// that row 12 is passed over and not cleared. For "1E39" row 13 holds "Overflow", row 14 "Redo
// from start" and row 15 the new prompt, now at column 1. 3.4028236E38 is refused although
// 3.4028235E38 is valid, because only the latter still rounds to FLT_MAX.
TEST(LineInput, RefusedLineIsAnsweredAndAskedAgainAtColumnOne) {
  const RedoCase cases[] = {
      {"1,5", ""},
      {"abc", ""},
      {"1 2,", ""},
      {"1E39", "Overflow"},
      {"-1E39", "Overflow"},
      {"3.4028236E38", "Overflow"},
      {"1D400", "Overflow"},
      {"%", "Type mismatch"},
      {"1.5%", "Type mismatch"},
      {"40000%", "Type mismatch"},
  };
  for (const RedoCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r;
    r.s.move(12, 60);
    r.s.print("MARKER", false);
    r.type(c.keys + "{Enter}2{Enter}");
    EXPECT_EQ(r.input(11, 26, kPrompt, false, 7.0f), 2.0f);
    EXPECT_EQ(r.row(11), pad(25, kPrompt + "? " + c.keys));
    EXPECT_EQ(r.row(12), pad(59, "MARKER"));  // untouched
    int row = 13;
    if (!c.message.empty()) {
      EXPECT_EQ(r.row(row++), c.message);
    }
    EXPECT_EQ(r.row(row++), "Redo from start");
    EXPECT_EQ(r.row(row), kPrompt + "? 2");
    EXPECT_EQ(r.s.row(), row + 1);
  }
}

// Both lines are refused, so the input asks a third time and the empty script throws. That
// exception is the only way to see the target before a valid line.
TEST(LineInput, TargetKeepsItsValueUntilALineIsValid) {
  Rig r;
  r.type("abc{Enter}1E39{Enter}");
  float target = 7.0f;
  r.s.move(2, 1);
  EXPECT_THROW(numeric_line_input(r.console, "X", false, target), testing::ScriptExhausted);
  EXPECT_EQ(target, 7.0f);
}

// After {Home} the cursor is back in row 10, so the line ends in row 11 although the last three of
// the ten digits stand there.
TEST(LineInput, EnterEndsTheLineFromTheRowOfTheEditCursor) {
  struct Case {
    std::string keys;
    int row_after;
  };
  // "X? " from column 71: the line starts in column 74 and ten characters
  // reach column 3 of the next row.
  const Case cases[] = {
      {"1111111111{Enter}", 12},
      {"1111111111{Home}{Enter}", 11},
      {"1111111{Enter}", 12},  // the cursor past column 80 stands on the next row
      {"111111{Enter}", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r;
    r.type(c.keys);
    r.input(10, 71, "X");
    EXPECT_EQ(r.s.row(), c.row_after);
    EXPECT_EQ(r.s.col(), 1);
  }
}

// A prompt of 78 characters with "? " fills exactly 80 columns. The move to the next row happens
// before the first key, so in the row 24 case the scroll has already put the prompt in row 23 when
// the first frame is taken.
TEST(LineInput, PromptEndingInColumn80StartsTheLineOnTheNextRow) {
  struct Case {
    int row, col;
    std::string prompt;
    bool plain;
    int prompt_row, edit_row;
  };
  const Case cases[] = {
      {7, 1, std::string(78, 'A'), false, 7, 8},
      {7, 1, std::string(80, 'A'), true, 7, 8},
      {7, 70, "ABCDEFGHI", false, 7, 8},
      {24, 1, std::string(78, 'A'), false, 23, 24},  // the line end scrolls
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt.size());
    Rig r;
    r.type("7{Enter}");
    EXPECT_EQ(r.input(c.row, c.col, c.prompt, c.plain), 7.0f);
    EXPECT_EQ(r.term.frames.front().row(), c.edit_row);
    EXPECT_EQ(r.term.frames.front().col(), 1);
    // The last frame comes from the wait for Enter: the 7 is on the screen, but the line end has
    // not scrolled anything yet.
    const Screen& typed = r.term.frames.back();
    EXPECT_EQ(typed.at(c.edit_row, 1).code, '7');
    EXPECT_EQ(typed.at(c.edit_row, 2).code, ' ');
    EXPECT_EQ(typed.at(c.prompt_row, 80).code, c.plain ? 'A' : ' ');
    EXPECT_EQ(typed.at(c.prompt_row, 79).code, c.plain ? 'A' : '?');
  }
}

TEST(LineInput, CursorShowsTheModeOnlyWhileWaiting) {
  Rig r;
  r.type("{Ins}5{Ins}{Enter}");
  r.input(12, 26);
  const auto& f = r.term.frames;
  // Four keys, four waits. Frame 2 follows the 5, which moves the cursor to column 44 and leaves
  // insert mode on; the second {Ins} shows in frame 3.
  ASSERT_EQ(f.size(), 4u);
  const CursorShape shapes[] = {CursorShape::Underline, CursorShape::HalfBlock,
                                CursorShape::HalfBlock, CursorShape::Underline};
  const int cols[] = {43, 43, 44, 44};
  for (std::size_t i = 0; i < f.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f[i].cursor_visible);
    EXPECT_EQ(f[i].cursor_shape, shapes[i]);
    EXPECT_EQ(f[i].col(), cols[i]);
  }
  EXPECT_FALSE(r.s.cursor_visible);
}

// What a back end offers as a text field: the prompt, the line as it stands
// at each wait and the caret in it; nothing once the line is taken, and
// nothing during a "Redo from start" or a break's final wait.
TEST(LineInput, FieldFollowsTheLineWhileItIsEdited) {
  Rig r;
  r.type("1x{Left}{Enter}4{Enter}");  // "1x" is no number: asked again
  r.input(12, 26, "KENAR :");
  const auto& f = r.term.frames;
  struct Want {
    std::string line;
    std::size_t caret;
  };
  const Want want[] = {{"", 0}, {"1", 1}, {"1x", 2}, {"1x", 1}, {"", 0}, {"4", 1}};
  ASSERT_EQ(f.size(), std::size(want));
  for (std::size_t i = 0; i < f.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(f[i].field.editing);
    EXPECT_EQ(f[i].field.prompt, cp857::text("KENAR :"));
    EXPECT_EQ(f[i].field.line, want[i].line);
    EXPECT_EQ(f[i].field.caret, want[i].caret);
  }
  EXPECT_FALSE(r.s.field.editing);

  Rig b;
  b.type("12{^C}");
  b.term.key(Key::ch('q'), b.next_at + 5'000'000);
  float target = 0;
  EXPECT_THROW(numeric_line_input(b.console, "A", false, target), ProgramEnd);
  ASSERT_FALSE(b.term.frames.empty());
  EXPECT_FALSE(b.term.frames.back().field.editing) << "the break's final wait";
  EXPECT_FALSE(b.s.field.editing);
}

TEST(LineInput, LongLineWrapsAndLeftoversAreBlanked) {
  Rig r;
  // The line starts at row 5, column 74; 20 characters reach row 6, column 13.
  r.type("ABCDEFGHIJKLMNOPQRST{Home}{Del}{Del}{Del}{Left}{End}{Esc}9{Enter}");
  r.input(5, 71, "X");
  const auto& f = r.term.frames;
  // Twenty characters and nine other keys. Frame 24 follows the third {Del}, frame 25 {Left},
  // frame 26 {End} and frame 27 {Esc}.
  ASSERT_EQ(f.size(), 29u);
  // After the 20th character.
  EXPECT_EQ(f[20].row(), 6);
  EXPECT_EQ(f[20].col(), 14);
  EXPECT_EQ(f[20].row_text(5).substr(70), "X? ABCDEFG");
  EXPECT_EQ(f[20].row_text(6).substr(0, 14), "HIJKLMNOPQRST ");
  // Three deleted at the start: the rest moves left, the tail is blanked.
  EXPECT_EQ(f[24].row_text(5).substr(70), "X? DEFGHIJ");
  // Seventeen characters remain: seven fill row 5 from column 74, and ten reach column 10 of row
  // 6. The three cells after them must be blanked, or the old R, S and T would stay.
  EXPECT_EQ(f[24].row_text(6).substr(0, 14), "KLMNOPQRST    ");
  EXPECT_EQ(f[24].col(), 74);
  // Left from column 74 stays on the row; End goes to row 6, column 11.
  EXPECT_EQ(f[25].col(), 74);
  EXPECT_EQ(f[26].row(), 6);
  EXPECT_EQ(f[26].col(), 11);
  // Esc blanks both rows and puts the cursor at the start.
  EXPECT_EQ(f[27].row_text(5).substr(70), "X?" + std::string(8, ' '));
  EXPECT_EQ(f[27].row_text(6).substr(0, 14), std::string(14, ' '));
  EXPECT_EQ(f[27].row(), 5);
  EXPECT_EQ(f[27].col(), 74);
  EXPECT_EQ(r.row(5), pad(70, "X? 9"));
}

// Eight characters, seven {Left}, three {Right} and Enter make 19 frames. Seven characters fit in
// row 5, so the eighth opens row 6.
TEST(LineInput, CursorCrossesRowEndsBothWays) {
  Rig r;
  r.type("12345678{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Right}{Right}{Right}{Enter}");
  r.input(5, 71, "X");
  const auto& f = r.term.frames;
  ASSERT_EQ(f.size(), 19u);
  EXPECT_EQ(f[8].row(), 6);  // after the eighth character, which is in column 1
  EXPECT_EQ(f[8].col(), 2);
  EXPECT_EQ(f[9].row(), 6);
  EXPECT_EQ(f[9].col(), 1);
  EXPECT_EQ(f[10].row(), 5);  // left from column 1: column 80 of the row above
  EXPECT_EQ(f[10].col(), 80);
  EXPECT_EQ(f[15].col(), 75);
  EXPECT_EQ(f[18].row(), 5);
  EXPECT_EQ(f[18].col(), 78);
  // Enter was pressed with the cursor in row 5, so the line ends in row 6, where the 8 still
  // stands.
  EXPECT_EQ(r.s.row(), 6);
}

// From column 4, 77 characters fill row 24. The cursor's step past column 80 scrolls rows 1 to 24
// at once, without waiting for a 78th character, and the other 23 go on the new row. Row 25 takes
// no part in scrolling, so STATUS stays.
TEST(LineInput, LineRunningPastRow24ScrollsTheRowsAbove) {
  Rig r;
  r.s.move(2, 1);
  r.s.print("MARK2", false);
  r.s.move(25, 1);
  r.s.print("STATUS", false);
  r.type(std::string(100, '0') + "{Enter}");
  EXPECT_EQ(r.input(24, 1, "A"), 0.0f);
  // One scroll while typing, one for the line end.
  EXPECT_EQ(r.row(22), "A? " + std::string(77, '0'));
  EXPECT_EQ(r.row(23), std::string(23, '0'));
  EXPECT_EQ(r.row(24), "");
  EXPECT_EQ(r.row(25), "STATUS");
  EXPECT_EQ(r.row(1), "");  // MARK2 went out at the top
  EXPECT_EQ(r.s.row(), 24);
  EXPECT_EQ(r.s.col(), 1);
  // While typing, the row under the prompt came in at the bottom.
  const Screen& after77 = r.term.frames[77];
  EXPECT_EQ(after77.row_text(1).substr(0, 5), "MARK2");
  EXPECT_EQ(after77.row(), 24);
  EXPECT_EQ(after77.col(), 1);
}

// Control codes and even code 0 take a cell each, from column 2 after the plain prompt. Such a
// line is no number and is refused, so the second {Enter} is there to give a valid empty line.
TEST(LineInput, EveryCharacterKeyIsStoredAsItsCode) {
  Rig r;
  r.type("{^A}{^Z}{#30}{#31}{#0}{#135}{#127}{Enter}{Enter}");
  r.input(3, 1, "A", true);
  const std::uint8_t codes[] = {1, 26, 30, 31, 0, 135, 127};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.s.at(3, 2 + i).code, codes[i]) << i;
  EXPECT_EQ(r.row(5), "Redo from start");
}

TEST(LineInput, RefusedKeysBeepAndThe256thCharacterToo) {
  Rig r;
  r.type("{Up}{F1}{^G}" + std::string(256, '0') + "{Enter}");
  EXPECT_EQ(r.input(3, 1, "A", true), 0.0f);
  EXPECT_EQ(r.term.beeps, 3);
  // The line holds 255 characters: 79 in row 3, 80 each in rows 4 and 5, and 16 in row 6. Column
  // 17 would hold the 256th.
  EXPECT_EQ(r.s.at(6, 16).code, '0');  // 255 characters from column 2
  EXPECT_EQ(r.s.at(6, 17).code, ' ');
}

// The first call must stop at its own {Enter} and leave the rest for the second. There the 4
// replaces the 3, so the value is 4 and not 34 or 43.
TEST(LineInput, KeysTypedAheadAreTakenInOrder) {
  Rig r;
  r.type_ahead("12{Enter}3{Left}4{Enter}");
  EXPECT_EQ(r.input(3, 1), 12.0f);
  r.s.move(5, 1);
  float second = 0;
  numeric_line_input(r.console, "B", false, second);
  EXPECT_EQ(second, 4.0f);
  EXPECT_TRUE(r.term.script_empty());
}

struct BreakCase {
  std::string keys;
  int row, col;  // where "*Break*" begins
};

// The place depends on the length of the text, not on the cursor: "12" starts in column 4, so
// "*Break*" begins in column 6 even after {Home}. {Right} past the end adds blanks to the text, so
// "12" and two of them put it in column 8.
TEST(LineInput, BreakPrintsAfterTheTextAndEndsWithStatus130) {
  const BreakCase cases[] = {
      {"{^C}", 10, 4},
      {"12{^C}", 10, 6},
      {"12{Home}{^C}", 10, 6},
      {"12{Right}{Right}{Left}{Left}{Left}{x0}", 10, 8},
      {std::string(77, '1') + "{Home}{^C}", 11, 1},
      {std::string(80, '1') + "{Home}{^C}", 11, 4},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Rig r;
    r.type(c.keys + "x");  // typed before the final wait: thrown away
    // This later key has to end the final wait. Had the x ended it, the q would still be in the
    // script and script_empty() would be false.
    r.term.key(Key::ch('q'), r.next_at + 5'000'000);
    r.s.move(10, 1);
    float target = 7.0f;
    try {
      numeric_line_input(r.console, "A", false, target);
      ADD_FAILURE() << "returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 130);
    }
    EXPECT_EQ(target, 7.0f);
    EXPECT_EQ(r.s.row_text(c.row).substr(c.col - 1, 7), "*Break*");
    EXPECT_EQ(r.row(c.row + 1), "Hit any key to return to system");
    EXPECT_FALSE(r.term.shown.cursor_visible);
    EXPECT_TRUE(r.term.script_empty());
  }
}

}  // namespace
}  // namespace kalip::shell
