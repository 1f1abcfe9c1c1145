#include "terminal/posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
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
         t.wait_input(monotonic_us() - 1, held);  // the Esc is held back
         std::this_thread::sleep_for(std::chrono::milliseconds(60));
       }},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const char* slave_name = ::ptsname(master);
    ASSERT_NE(slave_name, nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int slave = ::open(slave_name, O_RDWR | O_NOCTTY);
      if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0 || ::dup2(slave, STDOUT_FILENO) < 0)
        std::_Exit(2);
      send(master, c.typed_at_start);
      int status = 1;
      {
        PosixTerminal term{TermCaps{}};
        c.before(term, master);
        send(master, "1");
        if (!readable(STDIN_FILENO)) std::_Exit(4);
        std::vector<InputEvent> events;
        term.wait_input(monotonic_us() - 1, events);
        if (has_key(events, '1')) status = 0;
      }
      std::_Exit(status);
    }
    // Read what the program writes so that it never blocks.
    int status = -1;
    for (;;) {
      char buf[512];
      pollfd f{master, POLLIN, 0};
      if (::poll(&f, 1, 50) > 0 && ::read(master, buf, sizeof buf) <= 0) {
        ::waitpid(pid, &status, 0);
        break;
      }
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
    }
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
}  // namespace kalip
