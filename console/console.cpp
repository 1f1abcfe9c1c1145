#include "console/console.h"

#include <cmath>

namespace kalip {

namespace {
// The PC timer: 1193182 Hz divided by 65536, about 18.2 ticks a second; one
// tick is 54925439 ns.
constexpr std::int64_t kTickNs = 54'925'439;

std::int64_t tick_index(std::int64_t us) { return us * 1000 / kTickNs; }
std::int64_t tick_time(std::int64_t index) { return (index * kTickNs + 999) / 1000; }
}  // namespace

int Console::wait_ticks(int seconds) {
  return 18 * seconds + static_cast<int>(std::lround(seconds / 5.0));
}

std::int64_t Console::wait_deadline(std::int64_t now_us, int seconds) {
  std::int64_t first = tick_index(now_us) + 1;
  return tick_time(first + wait_ticks(seconds));
}

bool Console::take(bool* new_key) {
  std::size_t i = 0;
  for (; i < events_.size(); ++i) {
    const InputEvent& e = events_[i];
    if (e.kind != InputEvent::Kind::Key) continue;
    if (queue_.full()) break;
    queue_.push(e.key);
    if (new_key && i >= fresh_from_) *new_key = true;
  }
  const bool any = events_.size() > fresh_from_;
  // Key-downs among what is left are no keys: only a timed wait sees them.
  std::size_t kept = 0;
  for (std::size_t j = i; j < events_.size(); ++j)
    if (events_[j].kind == InputEvent::Kind::Key) events_[kept++] = events_[j];
  events_.resize(kept);
  fresh_from_ = events_.size();
  return any;
}

void Console::drop_typed_ahead() {
  queue_.clear();
  events_.clear();
  fresh_from_ = 0;
}

std::int64_t Console::wait(std::int64_t deadline_us) {
  // Keys held back go first where the queue has room again; the terminal
  // is asked for more only when none is held back.
  take();
  Terminal::Wake wake = terminal_.wait_input(deadline_us, events_);
  if (wake.end) throw *wake.end;
  if (wake.redraw) present();
  return wake.paused_us;
}

void Console::take_pending() {
  wait(clock_.now_us() - 1);
  take();
}

Key Console::read_key() {
  take_pending();
  while (queue_.empty()) {
    present();
    wait(Terminal::kForever);
    take();
  }
  return queue_.pop();
}

std::string Console::single_key_read() {
  Key k = read_key();
  return std::string(1, k.extended ? '\0' : static_cast<char>(k.code));
}

std::string Console::key_poll() {
  take_pending();
  if (queue_.empty()) return {};
  Key k = queue_.pop();
  if (!k.extended) return std::string(1, static_cast<char>(k.code));
  if (k.code == scan::kCtrlBreak) return {};
  return std::string{'\0', static_cast<char>(k.code)};
}

void Console::timed_wait(int seconds) {
  // What was typed before the wait began does not end it; taken before the
  // screen shows, so that nothing pressed once it shows is taken for that.
  take_pending();
  present();
  // Counted once the screen shows, however long a slow terminal took.
  std::int64_t deadline = wait_deadline(clock_.now_us(), seconds);
  while (clock_.now_us() < deadline) {
    deadline += wait(deadline);  // a pause stops the count
    if (take()) return;
  }
}

void Console::pause_us(std::int64_t us) {
  present();
  std::int64_t deadline = clock_.now_us() + us;
  while (clock_.now_us() < deadline) {
    deadline += wait(deadline);
    take();
  }
}

void Console::wait_new_key() {
  present();
  bool got = false;
  for (;;) {
    take();  // keys held back are none of them new
    if (got || queue_.full()) return;
    wait(Terminal::kForever);
    take(&got);
  }
}

}  // namespace kalip
