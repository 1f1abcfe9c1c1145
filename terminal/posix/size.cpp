#include "terminal/posix/size.h"

#include <sys/ioctl.h>

namespace kalip::posix {

void fit_to_terminal(int fd, Renderer& renderer) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    renderer.resize(ws.ws_row, ws.ws_col);
  else
    renderer.resize(Screen::kRows, Screen::kCols);
}

}  // namespace kalip::posix
