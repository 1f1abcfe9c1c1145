/*
 * Writes a whole buffer, trying the write first and polling for room only when nothing is taken.
 * Each piece accepted restarts the stall clock, so patience counts from the last progress, not
 * from the start.
 */
#include "terminal/posix/write_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kalip::posix {

namespace {

bool gone(int err) { return err == EIO || err == EPIPE || err == ENXIO || err == EBADF; }

void drain(int fd) {
  char buf[64];
  // Reads until nothing is left, so the descriptor must be non-blocking; a note left behind would
  // make the next poll return at once.
  while (::read(fd, buf, sizeof buf) > 0) {
  }
}

}  // namespace

Written write_fully(int fd, const char* p, std::size_t n, Clock& clock, const WriteLimits& limits) {
  std::int64_t progress = clock.now_us();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      progress = clock.now_us();
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return gone(errno) ? Written::Gone : Written::Refused;
    // Full: the end of patience, or a wait for room or a signal's note.
    if (clock.now_us() - progress > limits.stall_us && (!limits.may_give_up || limits.may_give_up()))
      return Written::Stalled;
    pollfd f[2] = {{fd, POLLOUT, 0}, {limits.wake_fd, POLLIN, 0}};
    // Waits 250 ms at most, so that the stall limit is checked again even if nothing happens.
    int r = ::poll(f, limits.wake_fd >= 0 ? 2 : 1, 250);
    if (r > 0 && (f[1].revents & POLLIN)) drain(limits.wake_fd);
    if (r > 0 && (f[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return Written::Gone;
    if (r < 0 && errno != EINTR) return Written::Refused;
  }
  return Written::Done;
}

}  // namespace kalip::posix
