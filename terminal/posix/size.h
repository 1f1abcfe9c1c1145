// The terminal's size, as the renderer needs it.
#pragma once

#include "terminal/renderer.h"
#include "terminal/screen.h"

namespace kalip::posix {

struct Size {
  int rows = Screen::kRows, cols = Screen::kCols;
  bool operator==(const Size&) const = default;
  // The whole screen fits; else the renderer shows the notice instead.
  bool fits() const { return rows >= Screen::kRows && cols >= Screen::kCols; }
};

// The size of the terminal on `fd`, 80 × 25 when it cannot be known.
Size terminal_size(int fd);

// Gives the renderer the size of the terminal on `fd`; its copy of the
// contents becomes unknown.
Size fit_to_terminal(int fd, Renderer& renderer);

}  // namespace kalip::posix
