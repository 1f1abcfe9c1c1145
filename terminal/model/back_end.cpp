/*
 * Runs a pause as a pump wait in which each look refuses the keys it read.
 */
#include "terminal/model/back_end.h"

namespace kalip {

void BackEnd::refuse(std::vector<InputEvent>& events, std::size_t first) {
  // Key-down events are dropped silently.
  for (std::size_t i = first; i < events.size(); ++i)
    if (events[i].kind == InputEvent::Kind::Key) beep();
  events.resize(first);
}

bool BackEnd::Pause::after_look(std::int64_t, std::vector<InputEvent>& out, std::size_t first) {
  back_end_.refuse(out, first);
  return over();
}

std::int64_t BackEnd::stand_still(InputPump& pump, Pause& pause) {
  const std::int64_t start = clock_.now_us();
  std::vector<InputEvent> refused;
  // There is no deadline, so the wait lasts until the pause or the source ends it.
  pump.wait_until(Terminal::kForever, pause, refused);
  return clock_.now_us() - start;
}

}  // namespace kalip
