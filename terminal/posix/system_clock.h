// The system clock.
#pragma once

#include <cstdint>

#include "terminal/posix/write_loop.h"
#include "terminal/model/terminal.h"

namespace kalip {

class SystemClock : public Clock {
 public:
  std::int64_t now_us() override;
  LocalTime local_now() override;
};

// CLOCK_MONOTONIC in microseconds.
using posix::monotonic_us;

}  // namespace kalip
