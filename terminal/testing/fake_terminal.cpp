/*
 * Plays scripted input against a simulated clock, so a wait returns at once and moves time forward
 * instead of sleeping. Events queue in the order they are pushed and a wait looks only at the
 * front one, so an early time pushed behind a later one is held up. Presented screens are copied
 * for the test to inspect.
 */
#include "terminal/testing/fake_terminal.h"

#include <ctime>

#include "terminal/model/cp857.h"

namespace kalip::testing {

LocalTime FakeClock::local_now() {
  std::tm tm{};
  tm.tm_year = base.year - 1900;
  tm.tm_mon = base.month - 1;
  tm.tm_mday = base.day;
  tm.tm_hour = base.hour;
  tm.tm_min = base.minute;
  tm.tm_sec = base.second;
  std::int64_t centis = base.hundredths + now / 10'000;
  // The seconds may pass 59 here; the call below carries them into the minutes, hours and date.
  // With now at 1'000'000 and a base of 9:30:15.00, centis is 100 and the result 9:30:16.00.
  tm.tm_sec += static_cast<int>(centis / 100);
#ifdef _WIN32
  _mkgmtime(&tm);  // normalises the fields
#else
  timegm(&tm);  // normalises the fields
#endif
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     static_cast<int>(centis % 100)};
}

void FakeTerminal::push(InputEvent e, std::int64_t at_us) { script_.push_back({at_us, e}); }

void FakeTerminal::keys(std::string_view cp, std::int64_t at_us) {
  for (char c : cp) key(Key::ch(static_cast<std::uint8_t>(c)), at_us);
}

void FakeTerminal::type(std::string_view utf8, std::int64_t at_us) {
  keys(cp857::text(utf8), at_us);
}

void FakeTerminal::present(const Screen& screen) {
  shown = screen;
  ++presents;
  if (record_frames) frames.push_back(screen);
}

Terminal::Wake FakeTerminal::wait_input(std::int64_t deadline, std::vector<InputEvent>& out) {
  bool blocking = deadline == kForever || deadline > clock_.now;
  if (blocking) ++waits;
  // The caller has no room yet: nothing arrives, the time passes.
  if (!out.empty()) {
    if (!blocking) return {};
    if (deadline == kForever) throw ScriptExhausted{};
    clock_.now = deadline;
    return {};
  }
  // Everything already due arrives now.
  auto due = [&](const Scripted& s) { return s.at <= clock_.now; };
  // Time jumps to the front event only if that comes by the deadline: from 1'000'000, with an
  // event at 1'200'000 and a deadline of 1'500'000, it stops at 1'200'000.
  if (!script_.empty() && !due(script_.front()) && blocking &&
      (deadline == kForever || script_.front().at <= deadline))
    clock_.now = script_.front().at;
  if (script_.empty() || !due(script_.front())) {
    if (!blocking) return {};
    if (deadline == kForever) throw ScriptExhausted{};
    clock_.now = deadline;
    return {};
  }
  // One burst: all events due at this moment.
  while (!script_.empty() && due(script_.front())) {
    out.push_back(script_.front().event);
    script_.pop_front();
  }
  return {};
}

}  // namespace kalip::testing
