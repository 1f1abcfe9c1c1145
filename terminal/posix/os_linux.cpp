// The POSIX back end's calls that Linux has its own way of.
#include "terminal/posix/os.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kalip::posix::os {

bool make_wake_pipe(int ends[2]) { return ::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0; }

std::span<const int> more_ending_signals() {
  static constexpr int kMore[] = {SIGPWR, SIGSTKFLT};
  return kMore;
}

int first_realtime_signal() { return SIGRTMIN; }
int last_realtime_signal() { return SIGRTMAX; }

int same_terminal_device(int a, int b) {
  // The kernel names the terminal itself also behind /dev/tty.
  unsigned int da = 0, db = 0;
  if (::ioctl(a, TIOCGDEV, &da) != 0 || ::ioctl(b, TIOCGDEV, &db) != 0) return -1;
  return da == db;
}

bool stands_for_another_terminal(dev_t device) { return major(device) == 5 && minor(device) <= 1; }

}  // namespace kalip::posix::os
