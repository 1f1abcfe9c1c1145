// The terminal's size, as the renderer needs it.
#pragma once

#include "terminal/render/renderer.h"
#include "terminal/model/screen.h"

namespace kalip::posix {

struct Size {
  int rows = Screen::kRows, cols = Screen::kCols;
  bool operator==(const Size&) const = default;
  // The whole screen fits; else the renderer shows the notice instead.
  bool fits() const { return rows >= Screen::kRows && cols >= Screen::kCols; }
};

// The size of the terminal on `fd`, 80 × 25 when it cannot be known.
Size terminal_size(int fd);

// SIGWINCH reaches the program for the terminal on `fd`: it is the
// controlling terminal of the program's session. Started under setsid with
// the terminal only on its standard streams, no resize is signalled.
bool resize_signal_reaches_us(int fd);

// Gives the renderer the size of the terminal on `fd`; its copy of the
// contents becomes unknown.
Size fit_to_terminal(int fd, Renderer& renderer);

}  // namespace kalip::posix
