// A terminal and a clock for tests: keys come from a script, time moves only
// when the program waits, and every frame presented can be kept.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "terminal/model/terminal.h"

namespace kalip::testing {

class FakeClock : public Clock {
 public:
  std::int64_t now = 1'000'000;  // monotonic microseconds
  LocalTime base{2026, 12, 23, 9, 30, 15, 0};  // the local time at now = 0
  std::int64_t now_us() override { return now; }
  LocalTime local_now() override;
};

// Thrown when the program waits for a key that the script does not hold.
struct ScriptExhausted {};

class FakeTerminal : public Terminal {
 public:
  explicit FakeTerminal(FakeClock& clock) : clock_(clock) {}

  // Script. `at_us` is the monotonic time at which the event arrives; 0
  // means at the next wait, whatever the time.
  void push(InputEvent e, std::int64_t at_us = 0);
  void key(Key k, std::int64_t at_us = 0) { push(InputEvent::of(k), at_us); }
  // Each byte is one character key (code page 857 codes; "\r" is Enter).
  void keys(std::string_view cp857, std::int64_t at_us = 0);
  // Types UTF-8 text as code page 857 character keys.
  void type(std::string_view utf8, std::int64_t at_us = 0);
  void key_down(std::int64_t at_us = 0) { push(InputEvent::key_down(), at_us); }
  bool script_empty() const { return script_.empty(); }
  std::size_t script_size() const { return script_.size(); }

  // Terminal.
  void present(const Screen& screen) override;
  void beep() override { ++beeps; }
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override;

  // What the program did.
  Screen shown;             // the last frame presented
  int presents = 0;
  int beeps = 0;
  int waits = 0;            // calls of wait_input that could block
  bool record_frames = false;
  std::vector<Screen> frames;

 private:
  struct Scripted {
    std::int64_t at;
    InputEvent event;
  };
  FakeClock& clock_;
  std::deque<Scripted> script_;
};

}  // namespace kalip::testing
