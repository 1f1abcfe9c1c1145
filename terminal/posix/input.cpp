/*
 * Reads waiting terminal bytes into the key decoder and tells a passing read failure from the
 * terminal's end.
 */
#include "terminal/posix/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>


namespace kalip::posix {

bool read_keys(int fd, KeyDecoder& decoder, std::int64_t now_us, std::vector<InputEvent>& out) {
  std::uint8_t buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    decoder.feed(buf, static_cast<std::size_t>(n), now_us, out);
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
}

// POLLIN beside POLLHUP gives false, so the remaining bytes are read first.
bool hung_up(short revents) { return !(revents & POLLIN) && (revents & (POLLHUP | POLLERR | POLLNVAL)); }

}  // namespace kalip::posix
