// The back end in a real console (Wine's, inside tmux: see
// tests/windows/in_console.sh): the cells read back from the console
// against the cell model, keys written into the console's input against
// the keys the decoder gives for the same keys from a terminal, and the
// console as it was once the back end is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "terminal/decoder/key_decoder.h"
#include "terminal/model/cp857.h"
#include "terminal/model/system_clock.h"
#include "terminal/testing/fake_terminal.h"
#include "terminal/windows/tests/console_keys.h"
#include "terminal/windows/windows_terminal.h"

namespace kalip {
namespace {

using Events = std::vector<InputEvent>;
using windows::testing::decoded;
using windows::testing::key_record;

HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// The screen buffer the console shows now.
struct Shown {
  HANDLE h = open_console(L"CONOUT$");
  ~Shown() { CloseHandle(h); }
  CHAR_INFO cell(int row, int col) {
    CHAR_INFO c{};
    SMALL_RECT r{static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1), static_cast<SHORT>(col - 1),
                 static_cast<SHORT>(row - 1)};
    EXPECT_TRUE(ReadConsoleOutputW(h, &c, COORD{1, 1}, COORD{0, 0}, &r));
    return c;
  }
};

class WindowsConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own output goes to a file; the back end needs the console.
    out_ = open_console(L"CONOUT$");
    ASSERT_NE(out_, INVALID_HANDLE_VALUE) << "no console: run inside tests/windows/in_console.sh";
    saved_out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, out_);
    in_ = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(in_);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, saved_out_);
    CloseHandle(out_);
  }
  void write_keys(const std::vector<INPUT_RECORD>& recs) {
    DWORD n = 0;
    ASSERT_TRUE(WriteConsoleInputW(in_, recs.data(), static_cast<DWORD>(recs.size()), &n));
  }
  // What the back end takes from the input without waiting.
  Events pending(WindowsTerminal& t, Clock& clock) {
    Events out;
    t.wait_input(clock.now_us() - 1, out);
    return out;
  }

  HANDLE out_ = nullptr, saved_out_ = nullptr, in_ = nullptr;
};

TEST_F(WindowsConsole, CellsComeOutAsTheCellModelHasThem) {
  testing::FakeClock clock;
  clock.now = 0;  // the blink's on half
  WindowsTerminal t(clock);
  Screen s;
  s.set_palette(0, 8);  // the dark-blue background
  // Every foreground on every background.
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      s.at(bg + 1, fg + 1) = Cell{static_cast<std::uint8_t>('A' + fg), static_cast<std::uint8_t>(bg << 4 | fg)};
    }
  s.set_colour(15);
  s.move(10, 1);
  s.put_text(cp857::text("╔═╗║╚╝╠╣╬ ÇĞİÖŞÜçğıöşü"));
  s.set_colour(16 + 14);  // blinking yellow
  s.move(12, 5);
  s.put_text("BLINK");
  t.present(s);

  Shown shown;
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = s.at(r, c);
      const CHAR_INFO got = shown.cell(r, c);
      // Colour 0 shows the palette's dark blue, console colour 1.
      const int fg = (cell.attr & 15) == 0 ? 1 : cell.attr & 15;
      const int bg = ((cell.attr >> 4) & 7) == 0 ? 1 : (cell.attr >> 4) & 7;
      EXPECT_EQ(got.Char.UnicodeChar, static_cast<WCHAR>(cp857::glyph(cell.code))) << r << "," << c;
      EXPECT_EQ(got.Attributes, bg << 4 | fg) << r << "," << c;
    }

  // The other half of the blink: the blinking cells show their background.
  clock.now = 600'000;
  Events none;
  t.wait_input(clock.now - 1, none);
  const CHAR_INFO off = shown.cell(12, 5);
  EXPECT_EQ(off.Char.UnicodeChar, L' ');
  EXPECT_EQ(off.Attributes, 0x11);
  EXPECT_EQ(shown.cell(10, 1).Char.UnicodeChar, L'╔');  // steady cells stay
}

TEST_F(WindowsConsole, CursorShapesAndPlace) {
  testing::FakeClock clock;
  WindowsTerminal t(clock);
  Screen s;
  s.cursor_visible = true;
  s.cursor_shape = CursorShape::HalfBlock;
  s.move(5, 10);
  t.present(s);
  Shown shown;
  CONSOLE_CURSOR_INFO ci{};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleCursorInfo(shown.h, &ci));
  ASSERT_TRUE(GetConsoleScreenBufferInfo(shown.h, &info));
  EXPECT_TRUE(ci.bVisible);
  EXPECT_EQ(ci.dwSize, 50u);
  EXPECT_EQ(info.dwCursorPosition.X, 9);
  EXPECT_EQ(info.dwCursorPosition.Y, 4);
  s.cursor_shape = CursorShape::Underline;
  t.present(s);
  ASSERT_TRUE(GetConsoleCursorInfo(shown.h, &ci));
  EXPECT_EQ(ci.dwSize, 25u);
  s.cursor_visible = false;
  t.present(s);
  ASSERT_TRUE(GetConsoleCursorInfo(shown.h, &ci));
  EXPECT_FALSE(ci.bVisible);
}

// Screen readers follow the console's cursor, shown or hidden: hidden, it
// stands on the cell the screen names for a reader, and moves with it.
TEST_F(WindowsConsole, HiddenCursorStandsOnTheNamedCell) {
  testing::FakeClock clock;
  WindowsTerminal t(clock);
  Shown shown;
  const auto cursor = [&] {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    CONSOLE_CURSOR_INFO ci{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(shown.h, &info));
    EXPECT_TRUE(GetConsoleCursorInfo(shown.h, &ci));
    return std::tuple{info.dwCursorPosition.Y + 1, info.dwCursorPosition.X + 1, ci.bVisible != FALSE};
  };
  Screen s;
  s.move(21, 26);
  s.put_text("S E C I M I N I Z  [ ]");
  s.name_reader_cell(21, 45);
  s.move(21, 40);
  t.present(s);
  EXPECT_EQ(cursor(), std::tuple(21, 45, false));
  // Shown, it is where the model has it; hidden again, back on the cell.
  s.cursor_visible = true;
  s.move(11, 30);
  t.present(s);
  EXPECT_EQ(cursor(), std::tuple(11, 30, true));
  s.cursor_visible = false;
  s.name_reader_cell(11, 26);
  t.present(s);
  EXPECT_EQ(cursor(), std::tuple(11, 26, false));
}

TEST_F(WindowsConsole, KeysAreTheKeysATerminalGivesForThem) {
  testing::FakeClock clock;
  WindowsTerminal t(clock);
  const struct {
    const char* name;
    std::vector<INPUT_RECORD> records;
    Events want;
  } cases[] = {
      {"Shift alone", {key_record(true, VK_SHIFT, 0, SHIFT_PRESSED), key_record(false, VK_SHIFT, 0, 0)},
       {InputEvent::key_down()}},
      {"Ctrl+C", {key_record(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED), key_record(true, 'C', 3, LEFT_CTRL_PRESSED),
                  key_record(false, 'C', 3, LEFT_CTRL_PRESSED), key_record(false, VK_CONTROL, 0, 0)},
       {InputEvent::key_down(), decoded("\x03")[0]}},
      {"arrows", {key_record(true, VK_UP, 0, ENHANCED_KEY), key_record(true, VK_LEFT, 0, ENHANCED_KEY),
                  key_record(true, VK_RIGHT, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY)},
       decoded("\x1b[A\x1b[D\x1b[1;5C")},
      {"F-keys", {key_record(true, VK_F1, 0, 0), key_record(true, VK_F10, 0, 0), key_record(true, VK_F12, 0, SHIFT_PRESSED)},
       decoded("\x1bOP\x1b[21~\x1b[24;2~")},
      {"Alt forms", {key_record(true, 'X', L'x', LEFT_ALT_PRESSED), key_record(true, '1', L'1', LEFT_ALT_PRESSED),
                     key_record(true, VK_RETURN, L'\r', LEFT_ALT_PRESSED)},
       decoded("\x1bx\x1b" "1\x1b\r")},
      {"Shift+Tab", {key_record(true, VK_TAB, L'\t', SHIFT_PRESSED)}, decoded("\x1b[Z")},
      {"Turkish letters", {key_record(true, 0xBA, L'ş', 0), key_record(true, 'I', L'ı', 0), key_record(true, 0xDE, L'İ', SHIFT_PRESSED)},
       decoded("şıİ")},
  };
  for (const auto& c : cases) {
    write_keys(c.records);
    EXPECT_EQ(pending(t, clock), c.want) << c.name;
  }
}

// A break comes to the handler on a thread of the system's: it must wake
// the wait and become a key.
void expect_break(WindowsTerminal& t, Clock& clock, InputEvent want) {
  Events out;
  const std::int64_t end = clock.now_us() + 5'000'000;
  while (out.empty() && clock.now_us() < end) t.wait_input(end, out);
  EXPECT_EQ(out, Events{want});
}

TEST_F(WindowsConsole, CtrlCSignalledIsCtrlC) {
  SystemClock clock;
  WindowsTerminal t(clock);
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  expect_break(t, clock, InputEvent::of(Key::ch(3)));
}

TEST_F(WindowsConsole, CtrlBreakIsTheCtrlBreakKey) {
  SystemClock clock;
  WindowsTerminal t(clock);
  // Wine 8 sends only Ctrl+C events (error 6, an invalid handle, for this one).
  if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0)) GTEST_SKIP() << "this console cannot send Ctrl+Break";
  expect_break(t, clock, InputEvent::of(Key::ext(scan::kCtrlBreak)));
}

TEST_F(WindowsConsole, ATimedWaitEndsAtItsDeadlineOrAtAKey) {
  SystemClock clock;
  WindowsTerminal t(clock);
  Events out;
  const std::int64_t start = clock.now_us(), deadline = start + 300'000;
  while (out.empty() && clock.now_us() < deadline) t.wait_input(deadline, out);
  EXPECT_TRUE(out.empty());
  EXPECT_GE(clock.now_us(), deadline);
  // A key already there ends a long wait at once.
  write_keys({key_record(true, 'A', L'a', 0)});
  t.wait_input(clock.now_us() + 60'000'000, out);
  EXPECT_EQ(out, decoded("a"));
  // One typed while the wait blocks ends it there.
  out.clear();
  std::thread typist([in = in_] {
    Sleep(100);
    const INPUT_RECORD r = key_record(true, 'B', L'b', 0);
    DWORD n = 0;
    WriteConsoleInputW(in, &r, 1, &n);
  });
  const std::int64_t long_deadline = clock.now_us() + 10'000'000;
  t.wait_input(long_deadline, out);
  typist.join();
  EXPECT_EQ(out, decoded("b"));
  EXPECT_LT(clock.now_us(), long_deadline) << "the wait did not wake for the key";
}

// The program's buffer made another size, as a user or Windows Terminal
// would make it, and the change reported.
void resize_shown(HANDLE in, SHORT cols, SHORT rows) {
  Shown shown;
  SMALL_RECT tiny{0, 0, 0, 0};
  SetConsoleWindowInfo(shown.h, TRUE, &tiny);
  ASSERT_TRUE(SetConsoleScreenBufferSize(shown.h, COORD{cols, rows}));
  SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  ASSERT_TRUE(SetConsoleWindowInfo(shown.h, TRUE, &window));
  INPUT_RECORD r{};
  r.EventType = WINDOW_BUFFER_SIZE_EVENT;
  r.Event.WindowBufferSizeEvent.dwSize = COORD{cols, rows};
  DWORD n;
  ASSERT_TRUE(WriteConsoleInputW(in, &r, 1, &n));
}

std::wstring shown_text(int row, int col, int n) {
  Shown shown;
  std::wstring w;
  for (int c = 0; c < n; ++c) w += shown.cell(row, col + c).Char.UnicodeChar;
  return w;
}

TEST_F(WindowsConsole, ASmallerWindowShowsTheNoticeALargerOneTheScreenInItsMiddle) {
  SystemClock clock;
  WindowsTerminal t(clock);
  Screen s;
  s.put_text("kalip");
  t.present(s);
  ASSERT_EQ(shown_text(1, 1, 5), L"kalip");

  resize_shown(in_, 60, 20);
  Events out;
  const Terminal::Wake wake = t.wait_input(clock.now_us() - 1, out);
  EXPECT_TRUE(wake.redraw);
  t.present(s);
  EXPECT_EQ(shown_text(1, 1, 28), L"Pencere en az 80 × 25 olmalı");

  // Larger again: the wait stands still no longer, and the screen is drawn
  // in the window's middle.
  resize_shown(in_, 100, 30);
  const Terminal::Wake back = t.wait_input(clock.now_us() - 1, out);
  EXPECT_TRUE(back.redraw);
  t.present(s);
  EXPECT_EQ(shown_text(3, 11, 5), L"kalip");
  EXPECT_EQ(shown_text(1, 1, 7), L"       ");
}

TEST_F(WindowsConsole, TheConsoleIsGivenBackAsItWas) {
  SetConsoleTitleW(L"before kalip");
  DWORD done;
  WriteConsoleOutputCharacterW(out_, L"shell text", 10, COORD{0, 3}, &done);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  CONSOLE_CURSOR_INFO cursor_before{};
  DWORD in_mode_before = 0;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &before));
  GetConsoleCursorInfo(out_, &cursor_before);
  GetConsoleMode(in_, &in_mode_before);
  {
    testing::FakeClock clock;
    WindowsTerminal t(clock);
    Screen s;
    s.put_text("kalip");
    t.present(s);
    wchar_t title[64];
    EXPECT_EQ(std::wstring(title, GetConsoleTitleW(title, 64)), L"kalip");
    Shown shown;
    CONSOLE_SCREEN_BUFFER_INFO during{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(shown.h, &during));
    EXPECT_EQ(during.dwSize.X, 80);
    EXPECT_EQ(during.dwSize.Y, 25);
    EXPECT_EQ(shown.cell(1, 1).Char.UnicodeChar, L'k');
  }
  wchar_t title[64];
  EXPECT_EQ(std::wstring(title, GetConsoleTitleW(title, 64)), L"before kalip");
  Shown shown;
  CONSOLE_SCREEN_BUFFER_INFO after{};
  CONSOLE_CURSOR_INFO cursor_after{};
  DWORD in_mode_after = 0;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(shown.h, &after));
  GetConsoleCursorInfo(shown.h, &cursor_after);
  GetConsoleMode(in_, &in_mode_after);
  EXPECT_EQ(after.dwSize.X, before.dwSize.X);
  EXPECT_EQ(after.dwSize.Y, before.dwSize.Y);
  EXPECT_EQ(after.srWindow.Right - after.srWindow.Left, before.srWindow.Right - before.srWindow.Left);
  EXPECT_EQ(after.srWindow.Bottom - after.srWindow.Top, before.srWindow.Bottom - before.srWindow.Top);
  EXPECT_EQ(cursor_after.dwSize, cursor_before.dwSize);
  EXPECT_EQ(cursor_after.bVisible, cursor_before.bVisible);
  EXPECT_EQ(in_mode_after, in_mode_before);
  wchar_t text[10];
  ReadConsoleOutputCharacterW(shown.h, text, 10, COORD{0, 3}, &done);
  EXPECT_EQ(std::wstring(text, done), L"shell text");
}

}  // namespace
}  // namespace kalip
