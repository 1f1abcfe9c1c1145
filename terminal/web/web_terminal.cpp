#include "terminal/web/web_terminal.h"

#include <emscripten.h>

#include "terminal/model/cp857.h"
#include "terminal/model/system_clock.h"
#include "terminal/web/page_keys.h"

namespace {

// The page's side (web/page.js): `Module.host` is the page's host object.
//
// A frame: the rows in `mask` (bit r-1 for row r) of `cells`, 80 a row,
// each the glyph's code point in bits 0-20, the foreground colour in
// 21-24, the background in 25-27 and blink in bit 28; the palette's 16
// values (6-bit colour values) where `palette` is not null; the cursor;
// and the line being edited (UTF-8, `prompt` null when none).
EM_JS(void, host_frame,
      (const std::uint32_t* cells, int mask, const std::uint8_t* palette, int row, int col,
       int cursor, const char* prompt, const char* line, int caret),
      {
        Module.host.frame(HEAPU32.subarray(cells >> 2, (cells >> 2) + 2000), mask,
                          palette ? Array.from(HEAPU8.subarray(palette, palette + 16)) : null,
                          row, col, cursor,
                          prompt ? { prompt: UTF8ToString(prompt), line: UTF8ToString(line), caret: caret }
                                 : null);
      });
EM_JS(void, host_beep, (), { Module.host.beep(); });
// Whether the program waits at a numeric prompt, where the page's material
// values may be typed.
EM_JS(void, host_prompt, (int on), { Module.host.prompt(on); });
// The next key event the page holds: 0 for none, 1 for a key (`key` and
// `code` as UTF-8, the modifiers in `mods`), 2 for text (in `key`). Each
// buffer is `cap` bytes; the page cuts text to fit.
EM_JS(int, host_take, (char* key, char* code, int cap, int* mods), {
  const e = Module.host.take(cap);
  if (!e) return 0;
  stringToUTF8(e.key, key, cap);
  if (e.text) return 2;
  stringToUTF8(e.code, code, cap);
  HEAP32[mods >> 2] = e.mods;
  return 1;
});
// Resolves once input is there or `ms` has passed (-1: only input).
EM_ASYNC_JS(void, host_wait, (int ms), { await Module.host.wait(ms); });
EM_JS(void, host_local_time, (int* f), {
  const d = new Date();
  const v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(),
             d.getMinutes(), d.getSeconds(), Math.floor(d.getMilliseconds() / 10)];
  for (let i = 0; i < 7; i++) HEAP32[(f >> 2) + i] = v[i];
});

// The bits of a key event's modifiers, as page.js packs them.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kAltGraph = 16, kRepeat = 32;
constexpr int kBufferBytes = 4096;

std::uint32_t packed(const kalip::Cell& c) {
  return static_cast<std::uint32_t>(kalip::cp857::glyph(c.code)) |
         static_cast<std::uint32_t>(c.attr & 0x0F) << 21 |
         static_cast<std::uint32_t>((c.attr >> 4) & 0x07) << 25 |
         static_cast<std::uint32_t>(c.attr >> 7) << 28;
}

}  // namespace

namespace kalip {

// The time of day as the browser has it.
LocalTime SystemClock::local_now() {
  int f[7] = {};
  host_local_time(f);
  LocalTime t;
  t.year = f[0];
  t.month = f[1];
  t.day = f[2];
  t.hour = f[3];
  t.minute = f[4];
  t.second = f[5] > 59 ? 59 : f[5];
  t.hundredths = f[6];
  return t;
}

}  // namespace kalip

namespace kalip::web {

WebTerminal::WebTerminal(Clock& clock) : BackEnd(clock) {
  key_.resize(kBufferBytes);
  code_.resize(kBufferBytes);
}

void WebTerminal::start() {
  tell_prompt(false);
  sent_ = false;
}

void WebTerminal::tell_prompt(bool on) {
  if (prompt_ == static_cast<int>(on)) return;
  prompt_ = on;
  host_prompt(on);
}

void WebTerminal::finish() {
  tell_prompt(false);
  // The cursor as a terminal shows it once it is given back.
  Screen s = shown_;
  s.cursor_visible = true;
  s.cursor_shape = CursorShape::Underline;
  s.field = {};
  present(s);
  tell_prompt(false);
}

void WebTerminal::present(const Screen& screen) {
  int mask = 0;
  for (int r = 1; r <= Screen::kRows; ++r) {
    bool same = sent_;
    for (int c = 1; same && c <= Screen::kCols; ++c) same = screen.at(r, c) == shown_.at(r, c);
    if (same) continue;
    mask |= 1 << (r - 1);
    for (int c = 1; c <= Screen::kCols; ++c)
      cells_[(r - 1) * Screen::kCols + (c - 1)] = packed(screen.at(r, c));
  }
  const bool palette = !sent_ || screen.palette() != shown_.palette();
  // Pending wrap shows the cursor in the last column.
  const int col = screen.col() > Screen::kCols ? Screen::kCols : screen.col();
  const int cursor = screen.cursor_visible ? (screen.cursor_shape == CursorShape::HalfBlock ? 2 : 1) : 0;
  const int shown_col = shown_.col() > Screen::kCols ? Screen::kCols : shown_.col();
  const int shown_cursor =
      shown_.cursor_visible ? (shown_.cursor_shape == CursorShape::HalfBlock ? 2 : 1) : 0;
  const bool moved = !sent_ || screen.row() != shown_.row() || col != shown_col || cursor != shown_cursor;
  const bool field = !sent_ || !(screen.field == shown_.field);
  if (mask != 0 || palette || moved || field) {
    std::string prompt, line;
    if (screen.field.editing) {
      prompt = cp857::to_utf8(screen.field.prompt);
      line = cp857::to_utf8(screen.field.line);
    }
    // The caret in characters: every code page 857 character is one.
    host_frame(cells_.data(), mask, palette ? screen.palette().data() : nullptr, screen.row(), col,
               cursor, screen.field.editing ? prompt.c_str() : nullptr, line.c_str(),
               static_cast<int>(screen.field.caret));
    shown_ = screen;
    sent_ = true;
  }
  // Only the numeric line input shows the cursor, while it awaits a key.
  tell_prompt(screen.cursor_visible);
  flush_beep();
}

void WebTerminal::flush_beep() {
  if (beep_due()) host_beep();
}

void WebTerminal::read(std::int64_t, std::vector<InputEvent>& out) {
  for (;;) {
    int mods = 0;
    const int kind = host_take(key_.data(), code_.data(), kBufferBytes, &mods);
    if (kind == 0) return;
    if (kind == 2) {
      text_keys(key_.c_str(), out);
      continue;
    }
    const PageKey k{key_.c_str(),         code_.c_str(),         (mods & kShift) != 0,
                    (mods & kCtrl) != 0,  (mods & kAlt) != 0,    (mods & kMeta) != 0,
                    (mods & kAltGraph) != 0, (mods & kRepeat) != 0};
    if (const auto e = page_key(k)) out.push_back(*e);
  }
}

void WebTerminal::block(int ms, bool input) {
  flush_beep();
  // The page's wait ends at once while it holds keys: with no room for
  // them, only the time passes (in steps, to stay responsive).
  if (!input) {
    emscripten_sleep(static_cast<unsigned>(ms < 0 || ms > 50 ? 50 : ms));
  } else {
    host_wait(ms);
  }
  if (sent_) yielded_ = true;
}

void WebTerminal::drop_input() {
  std::vector<InputEvent> dropped;
  read(clock_.now_us(), dropped);
}

Terminal::Wake WebTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  if (after_shown_ && yielded_) {
    const std::function<void()> work = std::move(after_shown_);
    after_shown_ = nullptr;
    work();
  }
  flush_beep();
  pump_.wait(deadline_us, out);
  return {};
}

}  // namespace kalip::web
