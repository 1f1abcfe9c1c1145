/*
 * Sleeps on the break event and, if asked, console input, and reports which ended the wait.
 */
#include "terminal/windows/console_wait.h"

#include <windows.h>

namespace kalip::windows {

ConsoleWait::Woke ConsoleWait::wait(int ms, bool input) const {
  // The break goes first: a count of 1 drops only input, and the lowest signalled index wins.
  HANDLE handles[2] = {wake_, input_};
  const DWORD r = WaitForMultipleObjects(input ? 2 : 1, handles, FALSE, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
  if (r == WAIT_OBJECT_0) return Woke::Break;
  if (input && r == WAIT_OBJECT_0 + 1) return Woke::Input;
  return Woke::TimeUp;
}

}  // namespace kalip::windows
