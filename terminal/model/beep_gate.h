// The beep of a terminal back end: asked for by the console, sounded when
// the back end next writes. A flood of refused keys gives one beep every
// tenth of a second, not one per key.
#pragma once

#include <cstdint>

namespace kalip {

class BeepGate {
 public:
  static constexpr std::int64_t kGapUs = 100'000;

  // A beep asked for at `now_us` (monotonic microseconds).
  void ask(std::int64_t now_us) {
    if (now_us - last_us_ < kGapUs) return;
    last_us_ = now_us;
    pending_ = true;
  }
  // True once for each beep to sound.
  bool take() {
    const bool p = pending_;
    pending_ = false;
    return p;
  }

 private:
  bool pending_ = false;
  std::int64_t last_us_ = -1'000'000'000;
};

}  // namespace kalip
