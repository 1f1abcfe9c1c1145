#include "terminal/posix/raw_mode.h"

#include <cerrno>
#include <system_error>

namespace kalip::posix {

namespace {

int set_modes(int fd, const termios& t) {
  int r;
  do {
    r = ::tcsetattr(fd, TCSANOW, &t);
  } while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  if (::tcgetattr(fd_, &saved_) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
  if (!set()) throw std::system_error(errno, std::generic_category(), "tcsetattr");
}

RawMode::~RawMode() {
  // Keys typed for us do not spill into the shell.
  if (raw_) ::tcflush(fd_, TCIFLUSH);
  undo();
}

bool RawMode::set() {
  termios t = saved_;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  // The renderer sends its own carriage returns: no output processing.
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;  // with a non-blocking descriptor: a read of 0 is the end
  t.c_cc[VTIME] = 0;
  if (set_modes(fd_, t) != 0) return false;
  raw_ = true;
  return true;
}

void RawMode::undo() {
  if (!raw_) return;
  set_modes(fd_, saved_);
  raw_ = false;
}

}  // namespace kalip::posix
