#include "terminal/model/input_pump.h"

#include <climits>

namespace kalip {

int InputPump::timeout_ms(std::int64_t target_us, std::int64_t now_us) {
  if (target_us == Terminal::kForever) return -1;
  const std::int64_t ms = (target_us - now_us + 999) / 1000;
  return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

InputSource::Check InputPump::wait(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  const std::size_t held = out.size();
  for (;;) {
    const InputSource::Check check = source_.check();
    if (check == InputSource::Check::Stop) return check;
    const std::int64_t now = clock_.now_us();
    if (held == 0) source_.read(now, out);
    source_.expire(now, out);
    // Past the deadline, what is there is taken whatever else came: a wait
    // that begins after this one must not see those keys as new.
    const bool past = deadline_us != Terminal::kForever && now >= deadline_us;
    if (past || check == InputSource::Check::Return || out.size() > held) return check;

    std::int64_t target = deadline_us;
    const std::int64_t own = source_.deadline(now);
    if (own != Terminal::kForever && (target == Terminal::kForever || own < target)) target = own;
    const int ms = timeout_ms(target, now);
    // A target already reached is looked at again at once.
    if (ms != 0) source_.block(ms, held == 0);
  }
}

}  // namespace kalip
