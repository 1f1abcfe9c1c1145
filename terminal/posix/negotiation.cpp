#include "terminal/posix/negotiation.h"

#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "terminal/posix/input.h"
#include "terminal/posix/write_loop.h"

namespace kalip::posix {

namespace {
constexpr const char* kQuestions = "\x1b[?u\x1b[c";
constexpr std::int64_t kAnswerUs = 300'000;
}  // namespace

bool speaks_keyboard_protocol(int in_fd, Output& out, KeyDecoder& decoder,
                              std::vector<InputEvent>& early) {
  if (!out.write(kQuestions)) return false;
  const std::int64_t deadline = monotonic_us() + kAnswerUs;
  bool flags = false, attributes = false;
  while (!attributes) {
    const std::int64_t now = monotonic_us();
    if (now >= deadline) break;
    pollfd f{in_fd, POLLIN, 0};
    int r = ::poll(&f, 1, static_cast<int>((deadline - now + 999) / 1000));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (r == 0) break;
    if (hung_up(f.revents) || ((f.revents & POLLIN) && !read_keys(in_fd, decoder, early))) {
      out.mark_gone();
      return false;
    }
    for (const KeyDecoder::Reply& reply : decoder.take_replies()) {
      if (reply.kind == KeyDecoder::Reply::Kind::KeyboardFlags && !attributes) flags = true;
      if (reply.kind == KeyDecoder::Reply::Kind::DeviceAttributes) attributes = true;
    }
  }
  return flags && attributes;
}

}  // namespace kalip::posix
