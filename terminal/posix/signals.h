// The signal handling of the terminal back end. Signals that end the
// program by default are noted and end it from the wait for input once the
// terminal is given back; a stop, a continue and a resize are noted for that
// wait to deal with; crashes give the terminal back in the handler itself.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace kalip::posix {

class SignalHandling {
 public:
  // Installs the handlers and unblocks the signals they handle. Throws
  // std::system_error.
  SignalHandling();
  // Puts back the dispositions found.
  ~SignalHandling();
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

  // Readable while a noted signal waits to be dealt with.
  int wake_fd() const { return wake_read_; }
  void drain() const;

  // True, clearing the note, when `sig` came since it was last taken.
  static bool take(int sig);
  // The first ending signal noted and not taken, 0 for none.
  static int ending();
  // A hang-up reaches the program (it was not ignored).
  bool hangup_reaches_us() const { return hangup_reaches_; }

  // What a crash handler writes to `out_fd` and the modes it sets on
  // `modes_fd` to give the terminal back; disarm() before changing them.
  static void arm(int out_fd, int modes_fd, const termios& modes, std::string_view leave);
  static void disarm();
  // What the crash handler writes before `leave` where the window still
  // has the size `rows` × `cols`: the request that gives it its old size.
  // Empty: nothing. Set while disarmed.
  static void arm_give_back(std::string_view request, int rows, int cols);

 private:
  int wake_read_ = -1;
  bool hangup_reaches_ = false;
};

}  // namespace kalip::posix
