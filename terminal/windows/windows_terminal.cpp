#include "terminal/windows/windows_terminal.h"

#include <windows.h>

#include <atomic>
#include <climits>
#include <system_error>

#include "terminal/model/cp857.h"
#include "terminal/model/system_clock.h"
#include "terminal/windows/key_records.h"

namespace kalip {

namespace {

// The cursor's height in per cent of a cell.
constexpr DWORD kUnderlineCursor = 25, kHalfBlockCursor = 50;
// How often the size is looked at while the notice shows: a console need
// not report a change of its window.
constexpr std::int64_t kSizeLookUs = 250'000;

// Set from the control handler, which the system runs on a thread of its
// own.
HANDLE g_wake = nullptr;  // an event: a break came
// Counts, not flags: several breaks may set the event before the waiting thread runs and wake it
// just once, but read still gives a key for each.
std::atomic<int> g_breaks{0}, g_ctrl_c{0};
std::atomic<WindowsTerminal*> g_terminal{nullptr};

// The count goes up before the event is set, so that the thread it wakes finds the break. TRUE
// keeps the system's default handler, which would end the program, from running.
BOOL WINAPI on_control(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
      ++g_ctrl_c;
      SetEvent(g_wake);
      return TRUE;
    case CTRL_BREAK_EVENT:
      ++g_breaks;
      SetEvent(g_wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The window is going away, and the console with it: nothing to give
      // back, and the system would end the program shortly anyway.
      TerminateProcess(GetCurrentProcess(), 1);
      return TRUE;
    default:
      return FALSE;
  }
}

// The exchange takes the pointer away, so a second crash does not find it. The search then goes
// on, and the crash is still handled as it would have been.
LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
  if (WindowsTerminal* t = g_terminal.exchange(nullptr)) t->give_back();
  return EXCEPTION_CONTINUE_SEARCH;
}

// Reads the last error, so no other system call may come between the failed call and this one.
[[noreturn]] void fail(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// The edges of a SMALL_RECT are inclusive: 0 to 79 is 80 columns.
int width(const SMALL_RECT& r) { return r.Right - r.Left + 1; }
int height(const SMALL_RECT& r) { return r.Bottom - r.Top + 1; }

// A buffer and its window: the window shrinks first, so that the buffer
// may shrink under it, then takes its place.
bool set_size(HANDLE h, COORD size, SMALL_RECT window) {
  SMALL_RECT tiny{0, 0, 0, 0};
  SetConsoleWindowInfo(h, TRUE, &tiny);
  const bool sized = SetConsoleScreenBufferSize(h, size);
  const bool placed = SetConsoleWindowInfo(h, TRUE, &window);
  return sized && placed;
}

}  // namespace

LocalTime SystemClock::local_now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds / 10};
}

// The wait for keys: the blinking cells change on the clock meanwhile. It
// ends after the look when the console showed a change of its buffer, and
// at once where the screen no longer fits (the notice is presented, then
// the pause).
class WindowsTerminal::KeyWait final : public Awaited {
 public:
  explicit KeyWait(WindowsTerminal& t) : t_(t) {}
  Verdict before_look() override {
    if (!t_.fits()) return Verdict::EndNow;
    const std::int64_t now = t_.clock_.now_us();
    if (t_.shown_ && t_.painted_ && windows::blink_on(now) != t_.blink_shown_ && windows::blinks(*t_.shown_))
      t_.write_rows(windows::blink_on(now));
    return t_.redraw_ ? Verdict::EndAfterThisLook : Verdict::KeepWaiting;
  }
  // A change of size seen in this look's records ends the wait too.
  bool after_look(std::int64_t now_us, std::vector<InputEvent>& out, std::size_t first) override {
    return t_.redraw_ || Awaited::after_look(now_us, out, first);
  }
  std::int64_t deadline(std::int64_t now_us) const override {
    return t_.shown_ && t_.painted_ && windows::blinks(*t_.shown_) ? windows::next_blink_switch(now_us) : kForever;
  }

 private:
  WindowsTerminal& t_;
};

// Behind the notice the size is looked at now and then (a console need not
// report a change of its window), and the notice drawn once for each size.
class WindowsTerminal::NoticePause final : public BackEnd::Pause {
 public:
  explicit NoticePause(WindowsTerminal& t) : Pause(t), t_(t) {}
  bool over() override {
    t_.refit();
    if (t_.fits()) return true;
    if (!t_.notice_shown_) t_.draw_notice();
    return false;
  }
  std::int64_t deadline(std::int64_t now_us) const override { return now_us + kSizeLookUs; }

 private:
  WindowsTerminal& t_;
};

struct WindowsTerminal::Saved {
  HANDLE out = nullptr;
  DWORD in_mode = 0, out_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  CONSOLE_CURSOR_INFO cursor{};
  std::wstring title;
  UINT cp = 0, output_cp = 0;
  bool given_back = false;
};

// GetConsoleMode fails on a file or a pipe, so both calls succeed only if neither stream is
// redirected.
bool WindowsTerminal::standard_streams_are_console() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

WindowsTerminal::WindowsTerminal(Clock& clock) : BackEnd(clock), saved_(std::make_unique<Saved>()) {
  Saved& s = *saved_;
  in_ = GetStdHandle(STD_INPUT_HANDLE);
  s.out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(in_, &s.in_mode) || !GetConsoleMode(s.out, &s.out_mode) ||
      !GetConsoleScreenBufferInfo(s.out, &s.info) || !GetConsoleCursorInfo(s.out, &s.cursor))
    fail("the console");
  wchar_t title[1024];
  s.title.assign(title, GetConsoleTitleW(title, 1024));
  s.cp = GetConsoleCP();
  s.output_cp = GetConsoleOutputCP();
  outside_attr_ = s.info.wAttributes;
  if (!g_wake && !(g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr))) fail("CreateEvent");

  // A screen buffer of its own, as a terminal's alternate screen: what the
  // console showed is there again when the program ends.
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE) fail("CreateConsoleScreenBuffer");
  SetConsoleMode(buffer_, ENABLE_PROCESSED_OUTPUT);
  if (!SetConsoleActiveScreenBuffer(buffer_)) {
    const DWORD e = GetLastError();
    CloseHandle(buffer_);
    SetLastError(e);
    fail("SetConsoleActiveScreenBuffer");
  }
  g_terminal = this;
  SetUnhandledExceptionFilter(on_crash);
  SetConsoleCtrlHandler(on_control, TRUE);
  // Keys as records, Ctrl+C among them; window changes reported; no
  // selection with the mouse that would stop the program's output.
  SetConsoleMode(in_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleTitleW(L"kalip");
  set_size(buffer_, COORD{Screen::kCols, Screen::kRows},
           SMALL_RECT{0, 0, Screen::kCols - 1, Screen::kRows - 1});
  refit();
}

WindowsTerminal::~WindowsTerminal() { give_back(); }

// The flag is set before anything else, so a second call, even from a crash during the first,
// returns at once. The old buffer is made active before ours is closed.
void WindowsTerminal::give_back() {
  Saved& s = *saved_;
  if (s.given_back) return;
  s.given_back = true;
  g_terminal = nullptr;
  SetConsoleActiveScreenBuffer(s.out);
  // A console that keeps one window for all its buffers has it at our
  // size now.
  CONSOLE_SCREEN_BUFFER_INFO now{};
  if (GetConsoleScreenBufferInfo(s.out, &now) &&
      (now.dwSize.X != s.info.dwSize.X || now.dwSize.Y != s.info.dwSize.Y ||
       width(now.srWindow) != width(s.info.srWindow) || height(now.srWindow) != height(s.info.srWindow)))
    set_size(s.out, s.info.dwSize, s.info.srWindow);
  SetConsoleCursorInfo(s.out, &s.cursor);
  SetConsoleMode(in_, s.in_mode);
  SetConsoleMode(s.out, s.out_mode);
  SetConsoleTitleW(s.title.c_str());
  if (GetConsoleCP() != s.cp) SetConsoleCP(s.cp);
  if (GetConsoleOutputCP() != s.output_cp) SetConsoleOutputCP(s.output_cp);
  SetConsoleCtrlHandler(on_control, FALSE);
  CloseHandle(buffer_);
  buffer_ = nullptr;
}

// Returns true when the caller must draw again. False means that nothing moved and the picture
// stands, or that the size could not be read and the old values are kept.
bool WindowsTerminal::refit() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return false;
  const int rows = height(info.srWindow), cols = width(info.srWindow);
  const windows::Placement at = windows::place(info.srWindow.Top, info.srWindow.Left, rows, cols);
  const int top = at.top, left = at.left;
  if (rows == rows_ && cols == cols_ && top == top_ && left == left_ && painted_) return false;
  rows_ = rows;
  cols_ = cols;
  top_ = top;
  left_ = left;
  painted_ = false;
  notice_shown_ = false;
  row_known_.fill(false);
  // No real row is -1, so show_cursor must set the position again; it compares places within the
  // screen and would miss a change of top_ or left_.
  cursor_row_ = -1;
  return true;
}

// Blanks the whole buffer, margins included, so that no notice or screen drawn elsewhere remains.
// The rows are then unknown and write_rows sends them all.
void WindowsTerminal::repaint_all() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_, &info)) {
    const DWORD n = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done;
    FillConsoleOutputCharacterW(buffer_, L' ', n, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(buffer_, outside_attr_, n, COORD{0, 0}, &done);
  }
  painted_ = true;
  row_known_.fill(false);
}

void WindowsTerminal::draw_notice() {
  repaint_all();
  painted_ = false;  // the screen must be drawn in full once it fits
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer_, &info);
  const std::u16string notice = windows::size_notice(cols_);
  DWORD done;
  WriteConsoleOutputCharacterW(buffer_, reinterpret_cast<const wchar_t*>(notice.data()),
                               static_cast<DWORD>(notice.size()), COORD{info.srWindow.Left, info.srWindow.Top},
                               &done);
  CONSOLE_CURSOR_INFO hidden{kUnderlineCursor, FALSE};
  SetConsoleCursorInfo(buffer_, &hidden);
  cursor_on_ = false;
  notice_shown_ = true;
}

void WindowsTerminal::write_rows(bool blink_now) {
  blink_shown_ = blink_now;
  for (int r = 1; r <= Screen::kRows; ++r) {
    const windows::ConsoleRow row = windows::console_row(*shown_, r, blink_now);
    // A row is skipped only if its last write succeeded and its cells are the same; a failed write
    // leaves it to be tried again.
    if (row_known_[r - 1] && row == on_console_[r - 1]) continue;
    CHAR_INFO cells[Screen::kCols];
    for (int c = 0; c < Screen::kCols; ++c) {
      cells[c].Char.UnicodeChar = static_cast<WCHAR>(row[c].ch);
      cells[c].Attributes = row[c].attr;
    }
    const SHORT y = static_cast<SHORT>(top_ + r - 1), x = static_cast<SHORT>(left_);
    SMALL_RECT where{x, y, static_cast<SHORT>(x + Screen::kCols - 1), y};
    if (WriteConsoleOutputW(buffer_, cells, COORD{Screen::kCols, 1}, COORD{0, 0}, &where)) {
      on_console_[r - 1] = row;
      row_known_[r - 1] = true;
    }
  }
}

void WindowsTerminal::show_cursor(const Screen& screen) {
  const bool on = screen.cursor_visible;
  const int size = static_cast<int>(screen.cursor_shape == CursorShape::HalfBlock ? kHalfBlockCursor
                                                                                  : kUnderlineCursor);
  if (on) {
    const int row = screen.row() - 1, col = (screen.col() > Screen::kCols ? Screen::kCols : screen.col()) - 1;
    if (row != cursor_row_ || col != cursor_col_) {
      SetConsoleCursorPosition(buffer_, COORD{static_cast<SHORT>(left_ + col), static_cast<SHORT>(top_ + row)});
      cursor_row_ = row;
      cursor_col_ = col;
    }
  }
  if (on != cursor_on_ || (on && size != cursor_size_)) {
    CONSOLE_CURSOR_INFO ci{static_cast<DWORD>(size), on ? TRUE : FALSE};
    SetConsoleCursorInfo(buffer_, &ci);
    cursor_on_ = on;
    cursor_size_ = size;
  }
  // Hidden (first), it is kept on the cell the screen names for a reader:
  // Windows screen readers follow it as they follow a shown one.
  if (const Place parked = screen.reader_cell(); !on && parked &&
      (parked.row - 1 != cursor_row_ || parked.col - 1 != cursor_col_)) {
    cursor_row_ = parked.row - 1;
    cursor_col_ = parked.col - 1;
    SetConsoleCursorPosition(buffer_, COORD{static_cast<SHORT>(left_ + cursor_col_),
                                            static_cast<SHORT>(top_ + cursor_row_)});
  }
}

// Keeps a copy, because check redraws blinking cells later, when the caller's screen is not at
// hand.
void WindowsTerminal::present(const Screen& screen) {
  if (!shown_) shown_ = std::make_unique<Screen>();
  *shown_ = screen;
  if (!fits()) {
    if (!notice_shown_) draw_notice();
  } else {
    if (!painted_) repaint_all();
    write_rows(windows::blink_on(clock_.now_us()));
    show_cursor(screen);
  }
  flush_beep();
}

void WindowsTerminal::flush_beep() {
  if (!beep_due()) return;
  DWORD done;
  WriteConsoleW(buffer_, L"\a", 1, &done, nullptr);
}

void WindowsTerminal::read(std::int64_t, std::vector<InputEvent>& out) {
  // The exchange takes and clears the count in one step, so a break that comes meanwhile is kept
  // for the next read.
  for (int n = g_breaks.exchange(0); n > 0; --n) out.push_back(InputEvent::of(Key::ext(scan::kCtrlBreak)));
  for (int n = g_ctrl_c.exchange(0); n > 0; --n) out.push_back(InputEvent::of(Key::ch(3)));
  read_records(out);
  // The size at once: the wait may end with this read.
  if (resized_) {
    resized_ = false;
    if (refit()) redraw_ = true;
  }
}

void WindowsTerminal::read_records(std::vector<InputEvent>& out) {
  for (;;) {
    DWORD pending = 0;
    // Asks first, because ReadConsoleInputW would block on an empty input. With 130 records
    // waiting the loop reads 64, 64 and 2.
    if (!GetNumberOfConsoleInputEvents(in_, &pending) || pending == 0) return;
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(in_, records, 64, &got) || got == 0) return;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& rec = records[i];
      if (rec.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
        windows::key_events({k.bKeyDown != FALSE, k.wRepeatCount, k.wVirtualKeyCode,
                             static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState},
                            out);
      } else if (rec.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        resized_ = true;
      }
    }
  }
}

void WindowsTerminal::block(int ms, bool input) {
  flush_beep();
  // Without room for more keys, the console's input does not end the wait.
  windows::ConsoleWait(in_, g_wake).wait(ms, input);
}

Terminal::Wake WindowsTerminal::paused() {
  Wake wake;
  NoticePause pause(*this);
  wake.paused_us = stand_still(pump_, pause);
  wake.redraw = true;
  redraw_ = false;
  return wake;
}

Terminal::Wake WindowsTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  if (!fits()) return paused();
  KeyWait keys(*this);
  pump_.wait_until(deadline_us, keys, out);
  Wake wake;
  wake.redraw = redraw_;
  redraw_ = false;
  return wake;
}

}  // namespace kalip
