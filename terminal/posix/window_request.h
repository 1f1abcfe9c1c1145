// Asking the terminal for a window the screen fits at start (XTWINOPS 8),
// and giving the window back its size at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terminal/model/input_pump.h"
#include "terminal/posix/output.h"
#include "terminal/posix/size.h"

namespace kalip::posix {

// Whether a request can do any good: the window is short of the screen,
// and the terminal is no multiplexer (tmux, screen: the request would
// reach the terminal outside, or nobody) and no Linux console, whose size
// is the screen's. `term`, `tmux` and `sty` are TERM, TMUX and STY, null
// where unset.
bool worth_asking_size(Size now, const char* term, const char* tmux, const char* sty);
// The same, from the environment.
bool worth_asking_size(Size now);

// `now` grown to the screen's size where it is short, never shrunk.
Size grown(Size now);

// The request for a text area of `s`: CSI 8 ; rows ; cols t.
std::string size_request(Size s);

class WindowRequest {
 public:
  // How long the terminal has to grow: the grid of a terminal that grows
  // changes within some 15 ms of the request under X (measured with
  // gnome-terminal, xfce4-terminal, mate-terminal, urxvt and konsole).
  static constexpr std::int64_t kGrowUs = 300'000;
  // The size is looked at this often meanwhile, and at every signal.
  static constexpr std::int64_t kLookUs = 10'000;

  // The window of the terminal on `fd`; or one whose size `look` gives.
  WindowRequest(int fd, Output& out);
  WindowRequest(Output& out, std::function<Size()> look) : out_(out), look_(std::move(look)) {}
  // Gives the window back (give_back()).
  ~WindowRequest() { give_back(); }
  WindowRequest(const WindowRequest&) = delete;
  WindowRequest& operator=(const WindowRequest&) = delete;

  // Asks for `grown(now)` and waits on `pump` up to kGrowUs, or until the
  // program must end, for the window to reach it. Keys typed meanwhile go
  // to `typed`. True when the window grew to the size asked for: it is
  // then given back at the end.
  bool ask(Size now, InputPump& pump, std::vector<InputEvent>& typed);

  // Whether the window is to be given back: the program grew it. The
  // size it had, and the one the program gave it.
  bool changed() const { return changed_; }
  Size before() const { return before_; }
  Size set() const { return set_; }

  // Asks for the size the window had, if the program changed it and the
  // window still has the size the program set; once.
  void give_back();

 private:
  Output& out_;
  std::function<Size()> look_;
  bool changed_ = false;
  Size before_, set_;
};

}  // namespace kalip::posix
