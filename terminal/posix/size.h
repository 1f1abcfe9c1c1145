// The terminal's size, as the renderer needs it.
#pragma once

#include "terminal/renderer.h"

namespace kalip::posix {

// Gives the renderer the size of the terminal on `fd` (80 × 25 when it
// cannot be known); its copy of the contents becomes unknown.
void fit_to_terminal(int fd, Renderer& renderer);

}  // namespace kalip::posix
