#include "terminal/web/web_terminal.h"

#include <emscripten.h>


#include "terminal/model/system_clock.h"
#include "terminal/render/sequences.h"

namespace {

// The page's side (web/page.js): `Module.host` is the page's host object.
EM_JS(void, host_write, (const char* p, int n), {
  // The emulator parses later: it gets its own copy.
  Module.host.write(HEAPU8.slice(p, p + n));
});
EM_JS(void, host_beep, (), { Module.host.beep(); });
// Whether the program waits at a numeric prompt, where the page's material
// values may be typed.
EM_JS(void, host_prompt, (int on), { Module.host.prompt(on); });
EM_JS(int, host_take, (std::uint8_t* buf, int max), {
  return Module.host.take(HEAPU8.subarray(buf, buf + max));
});
// Resolves once input is there or `ms` has passed (-1: only input).
EM_ASYNC_JS(void, host_wait, (int ms), { await Module.host.wait(ms); });
EM_JS(void, host_local_time, (int* f), {
  const d = new Date();
  const v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(),
             d.getMinutes(), d.getSeconds(), Math.floor(d.getMilliseconds() / 10)];
  for (let i = 0; i < 7; i++) HEAP32[(f >> 2) + i] = v[i];
});


kalip::TermCaps page_caps() {
  kalip::TermCaps caps;
  caps.colour = kalip::TermCaps::Colour::TrueColour;
  caps.charset = kalip::TermCaps::Charset::Utf8;
  caps.cursor_style = true;
  return caps;
}

}  // namespace

namespace kalip {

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

WebTerminal::WebTerminal(Clock& clock) : BackEnd(clock), renderer_(page_caps()) {
  renderer_.resize(Screen::kRows, Screen::kCols);
  // The page sends what the keyboard protocol would for a modifier pressed
  // alone; every other key comes as an ordinary terminal's bytes.
  decoder_.set_keyboard_protocol(true);
}

void WebTerminal::start() {
  tell_prompt(false);
  out_.clear();
  renderer_.enter(out_);
  host_write(out_.data(), static_cast<int>(out_.size()));
}

void WebTerminal::tell_prompt(bool on) {
  if (prompt_ == static_cast<int>(on)) return;
  prompt_ = on;
  host_prompt(on);
}

void WebTerminal::finish() {
  tell_prompt(false);
  namespace seq = kalip::render::seq;
  out_.clear();
  seq::sgr(out_, "0");
  seq::cursor_style(out_, 0);
  seq::dec_mode(out_, seq::kCursorVisible, true);
  host_write(out_.data(), static_cast<int>(out_.size()));
}

void WebTerminal::present(const Screen& screen) {
  out_.clear();
  renderer_.frame(screen, out_);
  if (!out_.empty()) host_write(out_.data(), static_cast<int>(out_.size()));
  // Only the numeric line input shows the cursor, while it awaits a key.
  tell_prompt(screen.cursor_visible);
  flush_beep();
}

void WebTerminal::flush_beep() {
  if (beep_due()) host_beep();
}

void WebTerminal::read(std::int64_t now_us, std::vector<InputEvent>& out) {
  std::uint8_t buf[4096];
  for (;;) {
    const int n = host_take(buf, sizeof buf);
    if (n <= 0) return;
    decode(buf, static_cast<std::size_t>(n), now_us, out);
  }
}

void WebTerminal::block(int ms, bool input) {
  flush_beep();
  // The page's wait ends at once while it holds keys: with no room for
  // them, only the time passes (in steps, to stay responsive).
  if (!input) {
    emscripten_sleep(static_cast<unsigned>(ms < 0 || ms > 50 ? 50 : ms));
    return;
  }
  host_wait(ms);
}

void WebTerminal::drop_input() {
  std::vector<InputEvent> dropped;
  const std::int64_t now = clock_.now_us();
  read(now, dropped);
  decoder_.expire(now + KeyDecoder::kSequenceTimeoutUs, dropped);
}

Terminal::Wake WebTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  flush_beep();
  pump_.wait(deadline_us, out);
  return {};
}

}  // namespace kalip::web
