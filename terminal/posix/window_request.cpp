#include "terminal/posix/window_request.h"

#include <cstdlib>
#include <string_view>

#include "terminal/render/sequences.h"

namespace kalip::posix {

namespace {

bool set_and_not_empty(const char* v) { return v && *v; }

// The wait for the window to grow: it ends when the window has the size
// asked for, or another that fits (somebody else made it larger). Keys do
// not end it.
class AwaitGrowth final : public Awaited {
 public:
  AwaitGrowth(const std::function<Size()>& look, Size now, Size want) : look_(look), now_(now), want_(want) {}

  Verdict before_look() override {
    const Size s = look_();
    grew_ = s == want_;
    return grew_ || (s != now_ && s.fits()) ? Verdict::EndNow : Verdict::KeepWaiting;
  }
  bool after_look(std::int64_t, std::vector<InputEvent>&, std::size_t) override { return false; }
  // A resize signal wakes the wait too; its note stays for the wait for
  // input, which follows it as any other.
  std::int64_t deadline(std::int64_t now_us) const override { return now_us + WindowRequest::kLookUs; }

  bool grew() const { return grew_; }

 private:
  const std::function<Size()>& look_;
  Size now_, want_;
  bool grew_ = false;
};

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
  std::string r;
  render::seq::window_size(r, s.rows, s.cols);
  return r;
}

WindowRequest::WindowRequest(int fd, Output& out) : WindowRequest(out, [fd] { return terminal_size(fd); }) {}

bool WindowRequest::ask(Size now, InputPump& pump, std::vector<InputEvent>& typed) {
  const Size want = grown(now);
  if (!out_.write(size_request(want))) return false;
  AwaitGrowth growth(look_, now, want);
  std::vector<InputEvent> keys;
  pump.wait_until(pump.clock().now_us() + kGrowUs, growth, keys);
  typed.insert(typed.end(), keys.begin(), keys.end());
  if (!growth.grew()) return false;
  changed_ = true;
  before_ = now;
  set_ = want;
  return true;
}

void WindowRequest::give_back() {
  if (!changed_) return;
  changed_ = false;
  if (look_() == set_) out_.write_back(size_request(before_));
}

}  // namespace kalip::posix
