#include "terminal/posix/window_request.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "terminal/posix/input.h"
#include "terminal/posix/signals.h"
#include "terminal/posix/write_loop.h"

namespace kalip::posix {

namespace {
// The size is looked at this often, and at every signal.
constexpr int kLookMs = 10;

bool set_and_not_empty(const char* v) { return v && *v; }
}  // namespace

bool worth_asking_size(Size now, const char* term, const char* tmux, const char* sty) {
  if (now.fits()) return false;
  if (set_and_not_empty(tmux) || set_and_not_empty(sty)) return false;
  const std::string_view t = term ? term : "";
  if (t.starts_with("screen") || t.starts_with("tmux")) return false;
  if (t == "linux" || t.starts_with("linux-")) return false;
  return true;
}

bool worth_asking_size(Size now) {
  return worth_asking_size(now, std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"));
}

Size grown(Size now) {
  const Size screen;
  return {now.rows < screen.rows ? screen.rows : now.rows, now.cols < screen.cols ? screen.cols : now.cols};
}

std::string size_request(Size s) {
  return "\x1b[8;" + std::to_string(s.rows) + ";" + std::to_string(s.cols) + "t";
}

bool WindowRequest::ask(Size now, int in_fd, KeyDecoder& decoder, std::vector<InputEvent>& early) {
  const Size want = grown(now);
  if (!out_.write(size_request(want))) return false;
  const std::int64_t deadline = monotonic_us() + kGrowUs;
  for (;;) {
    const Size s = terminal_size(fd_);
    if (s == want) {
      changed_ = true;
      before_ = now;
      set_ = want;
      return true;
    }
    // Another size that fits: somebody else made the window larger.
    if (s != now && s.fits()) return false;
    if (SignalHandling::ending()) return false;
    const std::int64_t left = deadline - monotonic_us();
    if (left <= 0) return false;
    // A resize signal cuts the slice short; the note stays for the wait
    // for input, which follows it as any other.
    pollfd f[1] = {{in_fd, POLLIN, 0}};
    const int ms = static_cast<int>((left + 999) / 1000);
    const int r = ::poll(f, 1, ms < kLookMs ? ms : kLookMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (hung_up(f[0].revents) || ((f[0].revents & POLLIN) && !read_keys(in_fd, decoder, monotonic_us(), early))) {
      out_.mark_gone();
      return false;
    }
    (void)decoder.take_replies();  // late answers to the start-up questions
  }
}

void WindowRequest::give_back() {
  if (!changed_) return;
  changed_ = false;
  if (terminal_size(fd_) == set_) out_.write_back(size_request(before_));
}

}  // namespace kalip::posix
