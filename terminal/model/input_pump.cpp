#include "terminal/model/input_pump.h"

#include <climits>

namespace kalip {

namespace {

std::int64_t earlier(std::int64_t a, std::int64_t b) {
  if (a == Terminal::kForever) return b;
  if (b == Terminal::kForever) return a;
  return a < b ? a : b;
}

}  // namespace

int InputPump::timeout_ms(std::int64_t target_us, std::int64_t now_us) {
  if (target_us == Terminal::kForever) return -1;
  const std::int64_t ms = (target_us - now_us + 999) / 1000;
  return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

WaitEnd InputPump::wait_until(std::int64_t deadline_us, Awaited& awaited, std::vector<InputEvent>& out) {
  const std::size_t first = out.size();
  const bool room = first == 0;
  for (;;) {
    const Verdict verdict = awaited.before_look();
    if (verdict == Verdict::EndNow || source_.ended()) return WaitEnd::Stopped;
    const std::int64_t now = clock_.now_us();
    if (room) source_.read(now, out);
    source_.expire(now, out);
    if (awaited.after_look(now, out, first) || verdict == Verdict::EndAfterThisLook) return WaitEnd::Came;
    // Past the deadline, what is there is taken whatever else came: a wait
    // that begins after this one must not see those keys as new.
    if (deadline_us != Terminal::kForever && now >= deadline_us) return WaitEnd::TimeUp;

    const std::int64_t target = earlier(deadline_us, earlier(source_.deadline(now), awaited.deadline(now)));
    const int ms = timeout_ms(target, now);
    // A target already reached is looked at again at once.
    if (ms != 0) source_.block(ms, room);
  }
}

WaitEnd InputPump::wait(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  Awaited any_key;
  return wait_until(deadline_us, any_key, out);
}

}  // namespace kalip
