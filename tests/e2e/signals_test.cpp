// Signals from outside, in each kind of wait the program has: it gives the
// terminal back and ends as the signal does, or stops and comes back whole.
#include <signal.h>

#include <functional>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// Each test brings the program to one of four waits with reach, sends it a signal, and then judges
// how it ended or came back. An end is judged by the wait status together with restored. A stop is
// judged by restored while the program is stopped, then by comparing the screen and by goes_on
// once it continues. goes_on relies on the state reach left behind, so both must get the same
// Where.
enum class Where { Marquee, Menu, LineEditor, ResultWait };

const char* name_of(Where w) {
  switch (w) {
    case Where::Marquee: return "Marquee";
    case Where::Menu: return "Menu";
    case Where::LineEditor: return "LineEditor";
    case Where::ResultWait: return "ResultWait";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "?";
}

::testing::AssertionResult reach(Session& s, Where w) {
  switch (w) {
    case Where::Marquee:
      if (at_opening(s)) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "no opening screen\n" << pty::dump(s);
    case Where::Menu: return reach_main_menu(s);
    // The "12" is typed without Enter, so the signal meets a half-entered line; goes_on later
    // sends the Enter that is still owed.
    case Where::LineEditor: {
      auto r = reach_clearance_input(s);
      if (!r) return r;
      s.send("12");
      // Waiting for the digits to show makes sure the program has read them before the test sends
      // its signal.
      if (s.wait_text(11, std::string(kShearPrompt) + "12", 26, kLong)) return r;
      return ::testing::AssertionFailure() << "typed text not shown\n" << pty::dump(s);
    }
    case Where::ResultWait: return reach_clearance_result(s);
  }
  return ::testing::AssertionFailure();
}

// The rows that do not move by themselves (the marquee's row does).
std::string still_rows(const Session& s, Where w) {
  std::string out;
  // Rows count from 1. On a 25-row screen the marquee case yields 24 lines and the others 25, so
  // two captures compare only when taken with the same w.
  for (int r = 1; r <= s.rows(); ++r)
    if (!(w == Where::Marquee && r == 12)) out += s.row_text(r) + "\n";
  return out;
}

// After coming back the program goes on from where it was.
::testing::AssertionResult goes_on(Session& s, Where w) {
  // A case that does not see its expected screen breaks out of the switch to the shared failure
  // below, which dumps the terminal.
  switch (w) {
    case Where::Marquee:
      s.send("x");
      if (at_main_menu(s)) return ::testing::AssertionSuccess();
      break;
    case Where::Menu:
      s.send("1");
      if (s.wait_text(6, kCuttingTitle, 26, kLong)) return ::testing::AssertionSuccess();
      break;
    // Only Enter is sent: the line to be accepted is the one reach typed, and the next prompt on
    // row 12 shows that the input went on.
    case Where::LineEditor:
      s.send("\r");
      if (s.wait_text(12, kThicknessPrompt, 26, kLong)) return ::testing::AssertionSuccess();
      break;
    case Where::ResultWait:
      s.send("3");
      if (s.wait_text(6, kCuttingTitle, 26, kLong)) return ::testing::AssertionSuccess();
      break;
  }
  return ::testing::AssertionFailure() << "does not go on\n" << pty::dump(s);
}

struct EndCase {
  int sig;
  Where where;
};

class EndingSignal : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndingSignal, RestoresTheTerminalAndEndsByTheSignal) {
  Session s(options());
  ASSERT_TRUE(reach(s, GetParam().where));
  s.signal(GetParam().sig);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << pty::dump(s);
  // The wait status must name the signal itself. A program that cleaned up and then called
  // exit(143) for SIGTERM would have exited set and fail here.
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, GetParam().sig) << end->describe();
  EXPECT_TRUE(restored(s));
}

// Four signals times four waits give 16 cases, from SIGTERM in the marquee to SIGQUIT in the
// result wait.
std::vector<EndCase> ending_cases() {
  std::vector<EndCase> out;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
    for (Where w : {Where::Marquee, Where::Menu, Where::LineEditor, Where::ResultWait})
      out.push_back({sig, w});
  return out;
}

// Gives names such as TERM_Menu; the wait has to be part of the name because each signal occurs
// four times and test names must be unique.
std::string case_name(const ::testing::TestParamInfo<EndCase>& param_info) {
  return std::string(sigabbrev_np(param_info.param.sig)) + "_" + name_of(param_info.param.where);
}

INSTANTIATE_TEST_SUITE_P(Everywhere, EndingSignal, ::testing::ValuesIn(ending_cases()), case_name);

// A parent that blocked a signal (a launcher, a thread that blocked them
// all) hands the block down; the program lets through what it handles.
class BlockedEndingSignal : public ::testing::TestWithParam<int> {};

// A blocked signal stays pending instead of being delivered, so a block left in place shows up as
// wait_exit running out of time.
TEST_P(BlockedEndingSignal, StillEndsTheProgramAndRestoresTheTerminal) {
  pty::Options o = options();
  o.blocked_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  s.signal(GetParam());
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << "still running" << pty::dump(s);
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, GetParam()) << end->describe();
  EXPECT_TRUE(restored(s));
}

INSTANTIATE_TEST_SUITE_P(ByTheParent, BlockedEndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

TEST(BlockedSignals, AResizeIsStillFollowed) {
  pty::Options o = options();
  o.blocked_signals = {SIGWINCH};
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  // One row and one column short of 80 × 25, so the notice can appear only if the program learned
  // of the new size.
  s.resize(24, 79);
  ASSERT_TRUE(s.wait_text(1, "Pencere en az 80 × 25 olmalı", 1, kLong)) << pty::dump(s);
  s.resize(25, 80);
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
}

TEST(BlockedSignals, AStopIsStillFollowed) {
  pty::Options o = options();
  // SIGCONT resumes a stopped process even while blocked; the block holds back only its handler.
  // The menu check after the continue is therefore what shows the return was handled.
  o.blocked_signals = {SIGTSTP, SIGCONT};
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_stopped(kLong)) << pty::dump(s);
  EXPECT_TRUE(restored(s));
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_continued(kLong));
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  EXPECT_TRUE(goes_on(s, Where::Menu));
}

class StopAndContinue : public ::testing::TestWithParam<Where> {};

TEST_P(StopAndContinue, GivesTheTerminalBackWhileStoppedAndRedrawsOnContinue) {
  Where w = GetParam();
  Session s(options());
  ASSERT_TRUE(reach(s, w));
  // The marquee keeps drawing, so no 200 ms of silence is asked of it. The other waits must fall
  // quiet first, or the capture below could hold a half-drawn screen.
  ASSERT_TRUE(s.wait_quiet(w == Where::Marquee ? 0 : 200, kLong));
  std::string before = still_rows(s, w);
  bool cursor = s.cursor_visible();

  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_stopped(kLong)) << pty::dump(s);
  // The stop can be reported before the program's last bytes have been read from the terminal;
  // they are taken in here, before restored judges.
  s.pump(50);
  EXPECT_TRUE(restored(s));

  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_continued(kLong));
  // The redraw comes some time after the process is reported as continued, so the screen is polled
  // rather than compared once.
  ASSERT_TRUE(s.wait_for([&] { return s.alt_screen() && still_rows(s, w) == before; }, kLong))
      << "before:\n" << before << "after:\n" << pty::dump(s);
  EXPECT_EQ(s.cursor_visible(), cursor);
  termios raw = s.modes();
  // ISIG must be off again as well, or Ctrl+C would come back as a signal instead of a byte the
  // program reads.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_TRUE(goes_on(s, w));
}

INSTANTIATE_TEST_SUITE_P(Everywhere, StopAndContinue,
                         ::testing::Values(Where::Marquee, Where::Menu, Where::LineEditor,
                                           Where::ResultWait),
                         [](const ::testing::TestParamInfo<Where>& param_info) {
                           return std::string(name_of(param_info.param));
                         });

TEST(Signals, AStopFromOutsideAndModesResetMeanwhileAreMendedOnContinue) {
  // SIGSTOP cannot be caught; the shell then puts its own modes back and,
  // on fg, the program must take the terminal over again.
  Session s(options());
  ASSERT_TRUE(reach(s, Where::LineEditor));
  ASSERT_TRUE(s.wait_quiet(200, kLong));
  std::string before = s.screen_text();
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.wait_stopped(kLong));
  s.set_modes(s.initial_modes());
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_continued(kLong));
  // The modes are waited for first because the program had no chance to clear its screen on
  // SIGSTOP: the text may still equal the earlier capture, and comparing it alone would prove
  // nothing.
  ASSERT_TRUE(s.wait_for([&] { return (s.modes().c_lflag & (ICANON | ECHO)) == 0; }, kLong))
      << "raw mode not taken again";
  ASSERT_TRUE(s.wait_for([&] { return s.screen_text() == before; }, kLong)) << pty::dump(s);
  EXPECT_TRUE(goes_on(s, Where::LineEditor));
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  EXPECT_TRUE(restored(s));
}

class FatalSignal : public ::testing::TestWithParam<int> {};

// The signal is sent, not caused by a faulting instruction, so a handler that merely returned
// would let the program run on and wait_exit would time out.
TEST_P(FatalSignal, RestoresTheModesAndDiesOfIt) {
  pty::Options o = options();
  o.replies = pty::Replies::KeyboardProtocol;  // so that the protocol is pushed too
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_FALSE(s.keyboard_stack().empty());
  s.signal(GetParam());
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << pty::dump(s);
  EXPECT_FALSE(end->exited) << end->describe();
  EXPECT_EQ(end->signal, GetParam()) << end->describe();
  EXPECT_TRUE(restored(s));
  EXPECT_EQ(s.error_output(), "");
}

std::string signal_name(const ::testing::TestParamInfo<int>& param_info) {
  int sig = param_info.param;
  // Real-time signals have no abbreviation: sigabbrev_np returns null for them, and a std::string
  // must not be built from null. The range check therefore comes first, and SIGRTMIN + 2 becomes
  // SIGRTMIN_2.
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return "SIGRTMIN_" + std::to_string(sig - SIGRTMIN);
  return std::string("SIG") + sigabbrev_np(sig);
}

INSTANTIATE_TEST_SUITE_P(Fatal, FatalSignal,
                         ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL), signal_name);

// Every other signal whose default action ends the process.
std::vector<int> other_ending_signals() {
  // SIGKILL and SIGPIPE are left out because they behave differently and have tests of their own
  // below.
  std::vector<int> out = {SIGUSR1, SIGUSR2,   SIGALRM, SIGXCPU, SIGXFSZ, SIGSYS,
                          SIGTRAP, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
  // Both bounds are included. With glibc's usual range of 34 to 64 this adds 31 signals to the 12
  // above, 43 cases in all.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) out.push_back(sig);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Ending, FatalSignal, ::testing::ValuesIn(other_ending_signals()), signal_name);

TEST(Signals, SigpipeIsIgnoredAndTheProgramGoesOn) {
  // A terminal write reports a broken terminal itself.
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.signal(SIGPIPE);
  // SIGPIPE would end the process by default, so an answer to a key sent after it shows that the
  // program survived.
  EXPECT_TRUE(goes_on(s, Where::Menu));
  s.signal(SIGTERM);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  // Checks that SIGTERM is what ended the program, not the earlier SIGPIPE.
  EXPECT_EQ(end->signal, SIGTERM) << end->describe();
  EXPECT_TRUE(restored(s));
}

TEST(Signals, SigkillLeavesTheTerminalRawSoTheChecksAboveSeeADifference) {
  // The one signal nothing can catch: shows that `restored` notices a
  // terminal that was not given back.
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.signal(SIGKILL);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->signal, SIGKILL);
  // No code of the program runs between SIGKILL and its end, so the terminal stays as the program
  // had set it and restored must fail.
  EXPECT_FALSE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
