// The console back end's block on its handles, with events of the test's
// own in place of the console's input and the break event: input ends the
// wait only when the caller has room for keys, a break always does. A wait
// that does not wake for the input runs to its limit and fails here.
#include "terminal/windows/console_wait.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>

namespace kalip::windows {

void PrintTo(ConsoleWait::Woke w, std::ostream* os) {
  *os << (w == ConsoleWait::Woke::Input ? "Input" : w == ConsoleWait::Woke::Break ? "Break" : "TimeUp");
}

namespace {

using Woke = ConsoleWait::Woke;

struct Events {
  HANDLE input = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Events() {
    CloseHandle(input);
    CloseHandle(wake);
  }
};

TEST(ConsoleWait, WakesForWhatMayEndIt) {
  // A limit long enough that a wait running to it is plainly wrong, short
  // enough that it fails rather than hangs.
  constexpr int kLong = 5000, kShort = 20;
  const struct {
    const char* name;
    bool input_there, break_there, input_wanted;
    int ms;
    Woke want;
  } cases[] = {
      {"input", true, false, true, kLong, Woke::Input},
      {"input without room for keys", true, false, false, kShort, Woke::TimeUp},
      {"a break", false, true, true, kLong, Woke::Break},
      {"a break without room for keys", false, true, false, kLong, Woke::Break},
      {"a break and input", true, true, true, kLong, Woke::Break},
      {"nothing", false, false, true, kShort, Woke::TimeUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events e;
    if (c.input_there) SetEvent(e.input);
    if (c.break_there) SetEvent(e.wake);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(ConsoleWait(e.input, e.wake).wait(c.ms, c.input_wanted), c.want);
    if (c.want != Woke::TimeUp) {
      EXPECT_LT(GetTickCount64() - start, static_cast<ULONGLONG>(kLong));
    }
  }
}

}  // namespace
}  // namespace kalip::windows
