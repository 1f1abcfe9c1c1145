#include "terminal/posix/descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "terminal/posix/os.h"

namespace kalip::posix {

namespace {

// Whether two descriptors lead to one terminal: as the system names the
// terminals behind them where it can; else the device numbers tell, and
// /dev/tty and /dev/console, which stand for another terminal, are taken
// for the same one.
bool same_terminal(int a, int b) {
  if (const int same = os::same_terminal_device(a, b); same >= 0) return same == 1;
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_rdev == sb.st_rdev || os::stands_for_another_terminal(sa.st_rdev) ||
         os::stands_for_another_terminal(sb.st_rdev);
}

// A descriptor of our own for the terminal behind `fd`, or -1.
int reopen(int fd) {
  char name[256];
  if (::ttyname_r(fd, name, sizeof name) != 0) return -1;
  int r = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (r < 0) return -1;
  if (!::isatty(r) || !same_terminal(fd, r)) {
    ::close(r);
    return -1;
  }
  return r;
}

}  // namespace

bool standard_streams_are_one_terminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 &&
         same_terminal(STDIN_FILENO, STDOUT_FILENO);
}

void Descriptors::Taken::take(int standard) {
  fd = reopen(standard);
  if (fd >= 0) {
    own = true;
    return;
  }
  const int f = ::fcntl(standard, F_GETFL);
  if (f < 0 || ::fcntl(standard, F_SETFL, f | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "fcntl");
  flags = f;
  fd = standard;
}

void Descriptors::Taken::give_back() {
  if (own) ::close(fd);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags);
  fd = -1;
  own = false;
  flags = -1;
}

Descriptors::Descriptors() {
  out_.take(STDOUT_FILENO);
  if (out_.own && same_terminal(STDIN_FILENO, out_.fd)) {
    in_ = out_;
    in_.own = false;  // closed once, as the output
    return;
  }
  try {
    in_.take(STDIN_FILENO);
  } catch (...) {
    out_.give_back();
    throw;
  }
}

Descriptors::~Descriptors() {
  in_.give_back();
  out_.give_back();
}

}  // namespace kalip::posix
