/*
 * Tells a terminal that is merely quiet from one that went away.
 */
#include "terminal/posix/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kalip::posix {

long read_input(int fd, std::uint8_t* buf, std::size_t size) {
  const ssize_t n = ::read(fd, buf, size);
  if (n > 0) return static_cast<long>(n);
  return n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
}

// POLLIN together with POLLHUP gives false, so input still waiting is read before the end counts.
bool hung_up(short revents) { return !(revents & POLLIN) && (revents & (POLLHUP | POLLERR | POLLNVAL)); }

}  // namespace kalip::posix
