#include "terminal/posix/output.h"

#include <termios.h>

#include "terminal/posix/signals.h"
#include "terminal/posix/write_loop.h"

namespace kalip::posix {

namespace {

// A terminal that takes nothing more does not keep an ending signal
// waiting for ever.
constexpr std::int64_t kStallUs = 2'000'000;
constexpr std::int64_t kGiveBackUs = 1'000'000;

bool ending_signal_waits() { return SignalHandling::ending() != 0; }

}  // namespace

bool Output::write(std::string_view bytes) {
  if (gone_ || gave_up_for_) return false;
  switch (write_fully(fd_, bytes.data(), bytes.size(), clock_, {wake_fd_, kStallUs, ending_signal_waits})) {
    case Written::Done: return true;
    case Written::Refused: return false;  // the frame is dropped
    case Written::Gone: gone_ = true; return false;
    case Written::Stalled:
      gave_up_for_ = SignalHandling::ending();
      ::tcflush(fd_, TCOFLUSH);
      return false;
  }
  return false;
}

void Output::write_back(std::string_view bytes) {
  if (gone_) return;
  if (write_fully(fd_, bytes.data(), bytes.size(), clock_, {wake_fd_, kGiveBackUs, nullptr}) == Written::Gone)
    gone_ = true;
}

}  // namespace kalip::posix
