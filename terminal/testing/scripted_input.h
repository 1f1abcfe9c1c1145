// A back end's input on the fake clock, for tests of the waits: keys arrive
// at scripted times, a block lets the clock run to its limit (or to the
// next key, when input may end it, or to a signal that cuts it short), and
// the program may be made to end from some time on. A pump that spins
// without blocking, or blocks without end, throws instead of hanging.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "terminal/model/input_pump.h"
#include "terminal/testing/fake_terminal.h"

namespace kalip::testing {

class ScriptedInput : public InputSource {
 public:
  explicit ScriptedInput(FakeClock& clock) : clock_(clock) {}

  struct Arrival {
    std::int64_t at_us;
    InputEvent event;
  };
  std::deque<Arrival> input;
  std::deque<std::int64_t> signals;     // times a block is cut short
  std::optional<std::int64_t> ends_at;  // the program must end from then
  // A key held back until this time (a lone Esc), given by expire.
  std::optional<std::int64_t> held;

  std::vector<int> blocks;             // the limit of each block
  std::vector<bool> blocks_for_input;  // whether input could end each block
  std::vector<std::int64_t> reads;     // when each read was

  bool ended() const override { return ends_at && clock_.now >= *ends_at; }
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override {
    if (now_us != clock_.now) throw std::logic_error("a read with another time than the clock's");
    reads.push_back(now_us);
    if (reads.size() > 10'000) throw std::runtime_error("the pump spins without blocking");
    while (!input.empty() && input.front().at_us <= now_us) {
      out.push_back(input.front().event);
      input.pop_front();
    }
  }
  void expire(std::int64_t now_us, std::vector<InputEvent>& out) override {
    if (held && now_us >= *held) {
      out.push_back(InputEvent::of(Key::ch(kEsc)));
      held.reset();
    }
  }
  std::int64_t deadline(std::int64_t) const override { return held ? *held : Terminal::kForever; }
  void block(int ms, bool input_wakes) override {
    if (ms == 0) throw std::logic_error("a block of 0 ms");
    blocks.push_back(ms);
    blocks_for_input.push_back(input_wakes);
    if (blocks.size() > 10'000) throw std::runtime_error("the pump does not stop blocking");
    std::int64_t wake = ms < 0 ? INT64_MAX : clock_.now + std::int64_t{ms} * 1000;
    if (input_wakes && !input.empty()) wake = std::min(wake, input.front().at_us);
    if (!signals.empty() && signals.front() <= wake) {
      wake = signals.front();
      signals.pop_front();
    }
    if (ends_at) wake = std::min(wake, *ends_at);
    if (wake == INT64_MAX) throw std::runtime_error("blocked for ever");
    clock_.now = std::max(clock_.now, wake);
  }

 private:
  FakeClock& clock_;
};

}  // namespace kalip::testing
