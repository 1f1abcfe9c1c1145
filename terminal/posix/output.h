// The program's output to the terminal, through the one write loop.
#pragma once

#include <string_view>

#include "terminal/model/terminal.h"

namespace kalip::posix {

class Output {
 public:
  // Its patience is kept on `clock`, the program's.
  Output(int fd, int wake_fd, Clock& clock) : fd_(fd), wake_fd_(wake_fd), clock_(clock) {}

  // Frames and queries. A full terminal holds them up until it takes them,
  // or until an ending signal has waited long enough: the unsent bytes are
  // then dropped so that the bytes that give the terminal back still fit.
  // False when bytes were lost (the next frame must repaint in full).
  bool write(std::string_view bytes);
  // The bytes that give the terminal back: bounded in time, and nothing
  // into a terminal that went away.
  void write_back(std::string_view bytes);

  // The terminal went away; nothing more is written.
  void mark_gone() { gone_ = true; }
  bool gone() const { return gone_; }
  // The ending signal for which a held-up write gave up, or 0.
  int gave_up_for() const { return gave_up_for_; }

 private:
  int fd_;
  int wake_fd_;
  Clock& clock_;
  bool gone_ = false;
  int gave_up_for_ = 0;
};

}  // namespace kalip::posix
