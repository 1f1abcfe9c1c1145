// The terminal is given back, and the program ends as it should, in the
// hard cases: a terminal that takes no more output, a terminal closed under
// a running or a stopped program, and a start with too little memory or too
// few descriptors.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}


// Waits for the end without reading the terminal.
std::optional<pty::Exit> wait_exit_unread(Session& s, int timeout_ms) {
  auto start = Clock::now();
  while (s.running()) {
    if (ms_since(start) > timeout_ms) return std::nullopt;
    ::usleep(5000);
  }
  return s.wait_exit(timeout_ms);
}

// Redraws (one for each change of size) while nothing reads the terminal,
// until the program is held up in a write: three changes in a row that
// bring no frame more (the signal handler's own byte to wake the program
// counts too).
::testing::AssertionResult fill_until_held_up(Session& s) {
  long long last = s.bytes_sent();
  int still = 0;
  for (int i = 0; i < 2000 && still < 3; ++i) {
    s.resize(25, i % 2 ? 81 : 80);
    auto start = Clock::now();
    constexpr long long kFrame = 64;
    while (s.bytes_sent() - last < kFrame && ms_since(start) < 500) ::usleep(1000);
    long long now = s.bytes_sent();
    still = now - last < kFrame ? still + 1 : 0;
    last = now;
  }
  if (still < 3) return ::testing::AssertionFailure() << "the program never waited for the terminal";
  return ::testing::AssertionSuccess();
}

// A slow link or a paused pane: the terminal's buffer is full when the
// signal comes. The frame that waits is dropped; the bytes that give the
// terminal back are written once the terminal reads again. The same holds
// for every ending signal: the output's unit tests see to each.
TEST(HeldUpOutput, AnEndingSignalStillGivesTheTerminalBack) {
  pty::Options o = options();
  o.replies = pty::Replies::KeyboardProtocol;
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_EQ(s.keyboard_stack().size(), 1u);
  ASSERT_TRUE(fill_until_held_up(s));
  s.signal(SIGTERM);
  auto end = wait_exit_unread(s, kLong);
  ASSERT_TRUE(end) << "still running with the terminal held up";
  s.resize(25, 80);
  s.wait_quiet(100, kLong);
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, SIGTERM) << end->describe();
  EXPECT_TRUE(restored(s));
}

enum class Before { Nothing, Sigtstp, Sigstop };

class HangUp : public ::testing::TestWithParam<Before> {};

TEST_P(HangUp, EndsAsSighupDoesWithNothingOnStandardError) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  if (GetParam() != Before::Nothing) {
    s.signal(GetParam() == Before::Sigtstp ? SIGTSTP : SIGSTOP);
    ASSERT_TRUE(s.wait_stopped(kLong));
  }
  s.close_terminal();
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << "still running after the terminal closed";
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, SIGHUP) << end->describe();
  EXPECT_EQ(s.error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HangUp, ::testing::Values(Before::Nothing, Before::Sigtstp, Before::Sigstop),
                         [](const ::testing::TestParamInfo<Before>& p) {
                           return std::string(p.param == Before::Nothing   ? "Running"
                                              : p.param == Before::Sigtstp ? "StoppedByCtrlZ"
                                                                           : "StoppedFromOutside");
                         });

// Not under the sanitizers: their own checks need far more address space
// and descriptors of their own.
#if !defined(__SANITIZE_ADDRESS__)

// A start that fails for want of a resource: one line on standard error,
// status 71, and the terminal as it was, with nothing written to it.
::testing::AssertionResult refused_cleanly(Session& s, const pty::Exit& end) {
  std::string err = s.error_output();
  if (!end.exited || end.code != 71)
    return ::testing::AssertionFailure() << end.describe() << ", standard error: " << err;
  if (err.rfind("kalip: ", 0) != 0 || err.find('\n') != err.size() - 1)
    return ::testing::AssertionFailure() << "not one line: " << err;
  if (s.bytes_written() != 0) return ::testing::AssertionFailure() << "wrote to the terminal";
  if (!Session::same_modes(s.modes(), s.initial_modes()))
    return ::testing::AssertionFailure() << "modes changed";
  return ::testing::AssertionSuccess();
}

TEST(ScarceResources, TooFewDescriptorsRefuseTheStartCleanly) {
  for (long n : {4L, 5L}) {
    SCOPED_TRACE("descriptors: " + std::to_string(n));
    pty::Options o = options();
    o.limits = {{RLIMIT_NOFILE, n}};
    Session s(o);
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end);
    EXPECT_TRUE(refused_cleanly(s, *end));
  }
}

TEST(ScarceResources, AStackTooSmallRefusesTheStartCleanly) {
  // The screens' deepest frames would not fit; found before the terminal
  // is taken over, not by a crash in the middle of a screen.
  for (long kb : {32L, 64L, 96L}) {
    SCOPED_TRACE("stack: " + std::to_string(kb) + " kB");
    pty::Options o = options();
    o.limits = {{RLIMIT_STACK, kb * 1024}};
    Session s(o);
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end);
    EXPECT_TRUE(refused_cleanly(s, *end));
  }
}

TEST(ScarceResources, EveryMemoryLimitNearTheNeedEndsCleanly) {
  if (!wrapper_from_environment().empty()) GTEST_SKIP() << "runs under a wrapper";
  // From limits at which the program cannot even be loaded, up in steps of
  // 16 KB to limits at which it runs: each refuses the start cleanly or
  // runs and ends by SIGTERM with the terminal given back; never an abort.
  int runs_in_a_row = 0, refused = 0;
  for (long kb = 4096; kb < 32768 && runs_in_a_row < 4; kb += 16) {
    SCOPED_TRACE("address space: " + std::to_string(kb) + " kB");
    pty::Options o = options();
    o.limits = {{RLIMIT_AS, kb * 1024}};
    Session s(o);
    bool started = s.wait_for([&] { return s.bytes_written() > 0 || !s.running(); }, kLong);
    ASSERT_TRUE(started) << "neither ran nor ended";
    if (s.running()) {
      ++runs_in_a_row;
      // Where the locale could not be loaded, the rules still come out as
      // lines, never as "?".
      const bool ruled = s.wait_for([&] {
        const std::string t = s.screen_text();
        return t.find("═") != std::string::npos || t.find("─") != std::string::npos;
      }, kLong);
      EXPECT_TRUE(ruled) << pty::dump(s);
      EXPECT_EQ(s.screen_text().find('?'), std::string::npos) << pty::dump(s);
      s.signal(SIGTERM);
      auto end = s.wait_exit(kLong);
      ASSERT_TRUE(end);
      EXPECT_EQ(end->signal, SIGTERM) << end->describe() << ", standard error: " << s.error_output();
      EXPECT_TRUE(restored(s));
      continue;
    }
    runs_in_a_row = 0;
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end);
    if (end->exited && end->code == 127) continue;  // the loader could not map the program
    EXPECT_TRUE(refused_cleanly(s, *end));
    ++refused;
  }
  EXPECT_EQ(runs_in_a_row, 4);
  RecordProperty("refused_starts", refused);
}
#endif

}  // namespace
}  // namespace kalip::e2e
