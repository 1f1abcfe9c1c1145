#include "terminal/posix/size.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kalip::posix {

Size terminal_size(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {};
}

bool resize_signal_reaches_us(int fd) {
#ifdef TIOCGSID
  // The request behind tcgetsid(), with the answer set beforehand: memory
  // checkers do not know it and would take the session as never written.
  pid_t sid = -1;
  if (::ioctl(fd, TIOCGSID, &sid) != 0) return false;
#else
  const pid_t sid = ::tcgetsid(fd);
#endif
  return sid >= 0 && sid == ::getsid(0);
}

Size fit_to_terminal(int fd, Renderer& renderer) {
  const Size s = terminal_size(fd);
  renderer.resize(s.rows, s.cols);
  return s;
}

}  // namespace kalip::posix
