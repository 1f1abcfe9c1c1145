// The program's clock: monotonic time from the standard library's steady
// clock on every platform; the local time of day from the platform, which
// each back end defines (with it the class's vtable).
#pragma once

#include <chrono>
#include <cstdint>

#include "terminal/model/terminal.h"

namespace kalip {

class SystemClock final : public Clock {
 public:
  LocalTime local_now() override;
  // Async-signal-safe: the crash handler keeps its patience on it.
  std::int64_t now_us() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  }
};

}  // namespace kalip
