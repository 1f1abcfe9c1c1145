// The terminal's modes: raw while the program runs, as found otherwise.
#pragma once

#include <termios.h>

namespace kalip::posix {

class RawMode {
 public:
  // Saves the modes of the terminal on `fd` and sets raw mode. Throws
  // std::system_error.
  explicit RawMode(int fd);
  // The saved modes back, keys typed for the program thrown away.
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Raw mode again (whoever stopped the program may have changed the
  // modes); false when the terminal refuses (it went away).
  bool set();
  // The saved modes back, around a stop.
  void undo();
  const termios& saved() const { return saved_; }

 private:
  int fd_;
  termios saved_{};
  bool raw_ = false;
};

}  // namespace kalip::posix
