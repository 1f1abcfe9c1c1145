#include "terminal/posix/posix_terminal.h"
#include "terminal/posix/output.h"
#include "terminal/posix/signals.h"
#include "terminal/posix/write_loop.h"
#include "terminal/model/system_clock.h"
#include "terminal/testing/fake_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace kalip {
namespace {

// Waits until the terminal side of the pair has something to read.
bool readable(int fd) {
  pollfd f{fd, POLLIN, 0};
  return ::poll(&f, 1, 2000) == 1;
}

void send(int master, const char* bytes) {
  const std::size_t n = std::char_traits<char>::length(bytes);
  if (::write(master, bytes, n) != static_cast<ssize_t>(n)) std::_Exit(3);
}

bool has_key(const std::vector<InputEvent>& events, char c) {
  return std::find(events.begin(), events.end(),
                   InputEvent::of(Key::ch(static_cast<std::uint8_t>(c)))) != events.end();
}

// Runs `body` in a child whose standard input and output are a fresh
// pseudo-terminal, reading what it writes so that it never blocks (into
// `output`, where given); gives the child's exit status, or -1 when it did
// not exit normally or within some 20 seconds.
int on_a_pty(const std::function<int(int master)>& body, std::string* output = nullptr) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  const char* slave_name = ::ptsname(master);
  if (!slave_name) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int slave = ::open(slave_name, O_RDWR | O_NOCTTY);
    if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0 || ::dup2(slave, STDOUT_FILENO) < 0)
      std::_Exit(2);
    std::_Exit(body(master));
  }
  int status = -1;
  // A child that does not end in time is a failure, not a hang.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    if (std::chrono::steady_clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    char buf[512];
    pollfd f{master, POLLIN, 0};
    if (::poll(&f, 1, 50) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) {
        ::waitpid(pid, &status, 0);
        break;
      }
      if (output) output->append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
  }
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The one write loop on a terminal that reads nothing: it waits for room
// until it may give up, and sees a terminal that went away.
TEST(WriteLoop, OnAFullTerminalGivesUpOnlyWhenAllowedAndSeesAHangUp) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(slave, 0);
  const std::string big(1 << 20, 'x');

  static int asked;
  asked = 0;
  SystemClock clock;
  posix::WriteLimits limits;
  limits.stall_us = 0;
  limits.may_give_up = [] { return ++asked >= 3; };
  EXPECT_EQ(posix::write_fully(slave, big.data(), big.size(), clock, limits), posix::Written::Stalled);
  EXPECT_EQ(asked, 3);  // it went on waiting while it was told to

  // Once the output is dropped, a small write fits again.
  ASSERT_EQ(::tcflush(slave, TCOFLUSH), 0);
  EXPECT_EQ(posix::write_fully(slave, "\x1b[?1049l", 8, clock, posix::WriteLimits{}), posix::Written::Done);

  ::close(master);
  EXPECT_EQ(posix::write_fully(slave, big.data(), big.size(), clock, posix::WriteLimits{}), posix::Written::Gone);
  ::close(slave);
}

// Runs `body` in a child of its own (signal handlers are the process's);
// gives its exit status, or -1 when it did not exit normally.
int in_a_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) std::_Exit(body());
  int status = -1;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A clock on which every look is `step_us` later: a wait's patience runs
// out in a few looks. One that never ends ends the child instead.
struct SteppingClock : testing::FakeClock {
  std::int64_t step_us = 0;
  int looks = 0;
  std::int64_t now_us() override {
    if (++looks > 40) std::_Exit(9);
    return now += step_us;
  }
};

// A slow link or a paused pane: the terminal takes nothing more when an
// ending signal comes. The frame that waits is dropped once the write's
// patience (on the program's clock) is out, so that the bytes that give
// the terminal back still fit, and the signal is the one the program ends
// with; for every signal that ends it.
TEST(Output, AHeldUpWriteGivesUpForAnEndingSignal) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    EXPECT_EQ(in_a_child([sig] {
                const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
                if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 2;
                const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
                if (slave < 0) return 2;
                ::signal(sig, SIG_DFL);  // however the test was started
                posix::SignalHandling signals;
                SteppingClock clock;
                clock.step_us = 1'000'000;
                posix::Output out(slave, signals.wake_fd(), clock);
                const std::string filler(4096, 'f');
                while (::write(slave, filler.data(), filler.size()) > 0) {
                }
                std::raise(sig);
                const std::int64_t start = clock.now;
                if (out.write(std::string(4096, 'x'))) return 3;
                if (out.gave_up_for() != sig) return 4;
                if (clock.now - start <= 2'000'000) return 6;  // two seconds' patience first
                out.write_back("\x1b[?1049l");
                std::string got;
                char buf[4096];
                for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
                // What the terminal held before stays; the frame is gone.
                return got.find('x') == std::string::npos && got.ends_with("\x1b[?1049l") ? 0 : 5;
              }),
              0);
  }
}

struct PendingCase {
  const char* name;
  // Runs just before the look at pending input; the key "1" is typed after.
  std::function<void(PosixTerminal&, int master)> before;
  // Done before the terminal is set up.
  const char* typed_at_start = "";
};

// A look at pending input (a deadline already past) takes every key typed
// before it, whatever else it deals with on the way: a timed wait begun
// after it would otherwise count those keys as new.
TEST(PosixTerminal, PastDeadlineTakesWhatIsPendingWhateverElseCame) {
  const PendingCase cases[] = {
      {"a resize was handled", [](PosixTerminal&, int) { std::raise(SIGWINCH); }},
      {"keys were typed while the terminal was set up", [](PosixTerminal&, int) {}, "a"},
      {"a lone Esc ran out its time",
       [](PosixTerminal& t, int master) {
         send(master, "\x1b");
         if (!readable(STDIN_FILENO)) std::_Exit(4);
         std::vector<InputEvent> held;
         SystemClock clock;
         t.wait_input(clock.now_us() - 1, held);  // the Esc is held back
         std::this_thread::sleep_for(std::chrono::milliseconds(60));
       }},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(on_a_pty([&](int master) {
                send(master, c.typed_at_start);
                SystemClock clock;
                PosixTerminal term{clock, TermCaps{}};
                c.before(term, master);
                send(master, "1");
                if (!readable(STDIN_FILENO)) return 4;
                std::vector<InputEvent> events;
                term.wait_input(clock.now_us() - 1, events);
                return has_key(events, '1') ? 0 : 1;
              }),
              0);
  }
}

// What a wait brings besides keys: a redraw after what the terminal showed
// was lost, the end when an ending signal came; neither is thrown.
TEST(PosixTerminal, AWaitTellsOfARedrawAndOfTheEnd) {
  struct Case {
    const char* name;
    int sig;
    bool redraw;
    int end_signal;
  };
  const Case cases[] = {
      {"a resize", SIGWINCH, true, 0},
      {"SIGTERM", SIGTERM, false, SIGTERM},
      {"SIGUSR1", SIGUSR1, false, SIGUSR1},
      {"a real-time signal", SIGRTMIN + 3, false, SIGRTMIN + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(on_a_pty([&](int) {
                SystemClock clock;
                PosixTerminal term{clock, TermCaps{}};
                std::raise(c.sig);
                std::vector<InputEvent> events;
                Terminal::Wake wake = term.wait_input(Terminal::kForever, events);
                if (wake.redraw != c.redraw) return 5;
                if (c.end_signal == 0) return wake.end ? 6 : 0;
                return wake.end && wake.end->signal == c.end_signal ? 0 : 7;
              }),
              0);
  }
}

// Behind the notice (a window too small for the screen) keys are refused
// with a bell and none reaches the program; the wait ends once the window
// is large enough again, asks for the screen again and says how long it
// stood still. No resize signal reaches this terminal: its size is looked
// at now and then.
TEST(PosixTerminal, BehindTheNoticeKeysAreRefusedUntilTheWindowFits) {
  static constexpr int kGrowMs = 300;
  std::string output;
  EXPECT_EQ(on_a_pty(
                [](int master) {
                  ::setenv("TERM", "screen", 1);  // no request to grow the window
                  winsize small{24, 79, 0, 0};
                  if (::ioctl(STDIN_FILENO, TIOCSWINSZ, &small) != 0) return 2;
                  SystemClock clock;
                  PosixTerminal term{clock, TermCaps{}};
                  std::vector<InputEvent> events;
                  // First the notice is presented.
                  if (!term.wait_input(Terminal::kForever, events).redraw || !events.empty()) return 3;
                  term.present(Screen{});
                  send(master, "11\r");
                  const std::int64_t start = clock.now_us();
                  std::thread grow([master] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(kGrowMs));
                    winsize fits{25, 80, 0, 0};
                    ::ioctl(master, TIOCSWINSZ, &fits);
                  });
                  const Terminal::Wake back = term.wait_input(Terminal::kForever, events);
                  const std::int64_t waited = clock.now_us() - start;
                  grow.join();
                  if (!back.redraw || back.end) return 4;
                  if (!events.empty()) return 5;
                  // The wait was the pause (its exact time is the shared pause's test).
                  if (waited < kGrowMs * 1000 || back.paused_us <= 0 || back.paused_us > waited) return 6;
                  term.wait_input(clock.now_us() - 1, events);  // the keys were not kept for later
                  return events.empty() ? 0 : 7;
                },
                &output),
            0);
  EXPECT_NE(output.find('\a'), std::string::npos) << "no bell for the refused keys";
}

}  // namespace
}  // namespace kalip
