// What the console back end's block waits on: the console's input, and the
// event the control handler sets when a break comes. The handles are given,
// so that the wait is tested with events of a test's own.
#pragma once

#include <cstdint>

namespace kalip::windows {

class ConsoleWait {
 public:
  enum class Woke : std::uint8_t { Input, Break, TimeUp };

  ConsoleWait(void* input, void* wake) : input_(input), wake_(wake) {}

  // Waits up to `ms` milliseconds (-1: no limit) for a break, and for
  // input only with `input` (without, the caller has no room for more).
  Woke wait(int ms, bool input) const;

 private:
  void* input_;
  void* wake_;
};

}  // namespace kalip::windows
