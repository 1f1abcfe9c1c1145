#include "web/web_terminal.h"

#include <emscripten.h>

#include <climits>

namespace {

// The page's side (web/page.js): `Module.host` is the page's host object.
EM_JS(void, host_write, (const char* p, int n), {
  // The emulator parses later: it gets its own copy.
  Module.host.write(HEAPU8.slice(p, p + n));
});
EM_JS(void, host_beep, (), { Module.host.beep(); });
EM_JS(int, host_take, (std::uint8_t* buf, int max), {
  return Module.host.take(HEAPU8.subarray(buf, buf + max));
});
// Resolves once input is there or `ms` has passed (-1: only input).
EM_ASYNC_JS(void, host_wait, (int ms), { await Module.host.wait(ms); });
EM_JS(double, host_now_ms, (), { return performance.now(); });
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

namespace kalip::web {

std::int64_t WebClock::now_us() { return static_cast<std::int64_t>(host_now_ms() * 1000.0); }

LocalTime WebClock::local_now() {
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

WebTerminal::WebTerminal() : renderer_(page_caps()) {
  renderer_.resize(Screen::kRows, Screen::kCols);
  // The page sends what the keyboard protocol would for a modifier pressed
  // alone; every other key comes as an ordinary terminal's bytes.
  decoder_.set_keyboard_protocol(true);
}

void WebTerminal::start() {
  out_.clear();
  renderer_.enter(out_);
  host_write(out_.data(), static_cast<int>(out_.size()));
}

void WebTerminal::present(const Screen& screen) {
  out_.clear();
  renderer_.frame(screen, out_);
  if (!out_.empty()) host_write(out_.data(), static_cast<int>(out_.size()));
  flush_beep();
}

void WebTerminal::beep() { beep_.ask(WebClock().now_us()); }

void WebTerminal::flush_beep() {
  if (beep_.take()) host_beep();
}

void WebTerminal::take_bytes(std::int64_t now) {
  std::uint8_t buf[4096];
  for (;;) {
    const int n = host_take(buf, sizeof buf);
    if (n <= 0) return;
    decoder_.feed(buf, static_cast<std::size_t>(n), now, pending_);
  }
}

void WebTerminal::drop_input() {
  pending_.clear();
  const std::int64_t now = WebClock().now_us();
  take_bytes(now);
  decoder_.expire(now + KeyDecoder::kSequenceTimeoutUs, pending_);
  pending_.clear();
}

Terminal::Wake WebTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  WebClock clock;
  // Keys the caller has no room for yet: nothing more is taken meanwhile.
  const std::size_t backlog = out.size();
  for (;;) {
    flush_beep();
    const std::int64_t now = clock.now_us();
    if (backlog == 0) take_bytes(now);
    decoder_.expire(now, pending_);  // a lone Esc whose time is up
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Past the deadline, what is pending is taken whatever else came.
    const bool past = deadline_us != kForever && now >= deadline_us;
    if (past || out.size() > backlog) return {};

    std::int64_t target = deadline_us;
    const std::int64_t held = decoder_.deadline();
    if (held != KeyDecoder::kNoDeadline && (target == kForever || held < target)) target = held;
    int ms = -1;
    if (target != kForever) {
      const std::int64_t left = (target - now + 999) / 1000;
      ms = left < 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
    }
    host_wait(ms);
  }
}

}  // namespace kalip::web
