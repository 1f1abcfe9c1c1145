/*
 * Throws each kind of exception that can end a run and compares what current_ending() makes of it
 * with a table of status, signal, message and reported status.
 */
#include "shell/ending.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>

#include "terminal/model/run_time_error.h"

namespace kalip::shell {
namespace {

TEST(Ending, EachWayARunEndsHasItsStatus) {
  struct Case {
    const char* name;
    std::function<void()> end;
    // A signal leaves status at 0 and shows only in the reported status: with SIGTERM at 15 that
    // is 128 + 15 = 143.
    int status, signal, reported;
    const char* message;
  };
  const Case cases[] = {
      {"the closing screen", [] { throw ProgramEnd{0, 0}; }, 0, 0, 0, ""},
      {"a run-time error report", [] { throw ProgramEnd{1, 0}; }, 1, 0, 1, ""},
      {"a break", [] { throw ProgramEnd{130, 0}; }, 130, 0, 130, ""},
      {"an ending signal", [] { throw ProgramEnd{0, SIGTERM}; }, 0, SIGTERM, 128 + SIGTERM, ""},
      {"no memory", [] { throw std::bad_alloc(); }, 71, 0, 71, "out of memory"},
      {"a failure", [] { throw std::runtime_error("poll: bad"); }, 70, 0, 70, "poll: bad"},
      {"anything else", [] { throw 3; }, 70, 0, 70, "internal error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ending e;
    try {
      c.end();
    } catch (...) {
      // Must be called inside the handler: it takes no argument, so it can only look at the
      // exception being handled.
      e = current_ending();
    }
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.signal, c.signal);
    EXPECT_EQ(e.reported_status(), c.reported);
    EXPECT_EQ(e.message, c.message);
  }
}

}  // namespace
}  // namespace kalip::shell
