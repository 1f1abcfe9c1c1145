#include "terminal/posix/signals.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "terminal/model/system_clock.h"
#include "terminal/posix/os.h"
#include "terminal/posix/write_loop.h"

namespace kalip::posix {

namespace {

enum class Action {
  Note,    // dealt with in the wait for input
  End,     // ends the program from the wait, terminal given back first
  Crash,   // may come from the faulting instruction: restored in the handler
  Ignore,  // a terminal write reports the error itself
};

struct Handled {
  int sig;
  Action action;
};

// Every signal POSIX names whose default action ends the process, and the
// ones the program follows. The system's own and the real-time signals
// are added at run time.
constexpr Handled kTable[] = {
    {SIGTSTP, Action::Note},    {SIGCONT, Action::Note},   {SIGWINCH, Action::Note},
    {SIGTERM, Action::End},     {SIGHUP, Action::End},     {SIGINT, Action::End},
    {SIGQUIT, Action::End},     {SIGUSR1, Action::End},    {SIGUSR2, Action::End},
    {SIGALRM, Action::End},     {SIGVTALRM, Action::End},  {SIGPROF, Action::End},
    {SIGIO, Action::End},       {SIGXCPU, Action::End},    {SIGSEGV, Action::Crash},
    {SIGABRT, Action::Crash},
    {SIGBUS, Action::Crash},    {SIGFPE, Action::Crash},   {SIGILL, Action::Crash},
    {SIGSYS, Action::Crash},    {SIGTRAP, Action::Crash},  {SIGXFSZ, Action::Crash},
    {SIGPIPE, Action::Ignore},
};

bool realtime(int sig) { return sig >= os::first_realtime_signal() && sig <= os::last_realtime_signal(); }

Action action_of(int sig) {
  for (const Handled& h : kTable)
    if (h.sig == sig) return h.action;
  for (const int more : os::more_ending_signals())
    if (more == sig) return Action::End;
  return realtime(sig) ? Action::End : Action::Ignore;
}

template <typename F>
void for_each_handled(F f) {
  for (const Handled& h : kTable) f(h.sig, h.action);
  for (const int more : os::more_ending_signals()) f(more, Action::End);
  for (int sig = os::first_realtime_signal(); sig <= os::last_realtime_signal(); ++sig)
    f(sig, Action::End);
}

// Shared with the handlers; there is one terminal per process.
struct Shared {
  volatile std::sig_atomic_t noted[NSIG];
  volatile std::sig_atomic_t wake_write = -1;
  struct sigaction old[NSIG];
  bool installed[NSIG];
  // The crash restore.
  volatile std::sig_atomic_t armed = 0;
  int leave_fd = -1;
  int modes_fd = -1;
  termios modes{};
  char leave[512];
  std::size_t leave_len = 0;
  char give_back[32];
  std::size_t give_back_len = 0;
  int give_back_rows = 0, give_back_cols = 0;
  SystemClock clock;  // the crash restore's patience
  // The crash handler's own stack: a crash may be the stack itself running
  // out, and the terminal must still be given back.
  alignas(16) char crash_stack[64 * 1024];
  stack_t old_stack{};
  bool stack_set = false;
};
Shared g;

void on_signal(int sig) {
  int saved_errno = errno;
  g.noted[sig] = 1;
  int fd = g.wake_write;
  if (fd >= 0) {
    char c = 1;
    (void)!::write(fd, &c, 1);
  }
  errno = saved_errno;
}

void on_crash(int sig) {
  if (g.armed) {
    g.armed = 0;
    winsize ws{};
    if (g.give_back_len && ::ioctl(g.leave_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row == g.give_back_rows &&
        ws.ws_col == g.give_back_cols)
      write_fully(g.leave_fd, g.give_back, g.give_back_len, g.clock, WriteLimits{});
    write_fully(g.leave_fd, g.leave, g.leave_len, g.clock, WriteLimits{});
    ::tcsetattr(g.modes_fd, TCSANOW, &g.modes);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

SignalHandling::SignalHandling() {
  int p[2];
  if (!os::make_wake_pipe(p)) throw std::system_error(errno, std::generic_category(), "pipe");
  wake_read_ = p[0];
  g.wake_write = p[1];

  struct sigaction note {}, crash {}, ignore {};
  note.sa_handler = on_signal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = 0;  // no restart: a blocked write returns so that the note is seen
  crash.sa_handler = on_crash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  stack_t alt{};
  alt.ss_sp = g.crash_stack;
  alt.ss_size = sizeof g.crash_stack;
  if (::sigaltstack(&alt, &g.old_stack) == 0) {
    g.stack_set = true;
    crash.sa_flags |= SA_ONSTACK;
  }
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for_each_handled([&](int sig, Action a) {
    if (a == Action::Note || a == Action::End) sigaddset(&crash.sa_mask, sig);
  });

  for_each_handled([&](int sig, Action a) {
    g.noted[sig] = 0;
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // An ending signal the caller ignores (nohup, a background job) stays
    // ignored; SIGTERM is always taken.
    if (a == Action::End && sig != SIGTERM && old.sa_handler == SIG_IGN) return;
    const struct sigaction& sa = a == Action::Crash ? crash : a == Action::Ignore ? ignore : note;
    if (::sigaction(sig, &sa, &g.old[sig]) == 0) g.installed[sig] = true;
  });
  // A signal the parent blocked would never reach its handler: SIGTERM
  // would not end the program, nor a resize be seen. Each one handled is
  // let through; the ones left ignored stay as they were.
  sigset_t handled;
  sigemptyset(&handled);
  for_each_handled([&](int sig, Action a) {
    if (g.installed[sig] && a != Action::Ignore) sigaddset(&handled, sig);
  });
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  hangup_reaches_ = g.installed[SIGHUP];
}

SignalHandling::~SignalHandling() {
  disarm();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g.installed[sig]) continue;
    struct sigaction old = g.old[sig];
    // The terminal is cooked again and the program is ending: a Ctrl+C,
    // Ctrl+\ or Ctrl+Z still on its way must not end or stop it now.
    const bool keyboard = sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP;
    if (keyboard && old.sa_handler == SIG_DFL) old.sa_handler = SIG_IGN;
    ::sigaction(sig, &old, nullptr);
    g.installed[sig] = false;
  }
  if (g.stack_set) {
    ::sigaltstack(&g.old_stack, nullptr);
    g.stack_set = false;
  }
  int w = g.wake_write;
  g.wake_write = -1;
  if (w >= 0) ::close(w);
  ::close(wake_read_);
}

void SignalHandling::drain() const {
  char buf[64];
  while (::read(wake_read_, buf, sizeof buf) > 0) {
  }
}

bool SignalHandling::take(int sig) {
  if (!g.noted[sig]) return false;
  g.noted[sig] = 0;
  return true;
}

int SignalHandling::ending() {
  for (int sig = 1; sig < NSIG; ++sig)
    if (g.noted[sig] && action_of(sig) == Action::End) return sig;
  return 0;
}

void SignalHandling::arm(int out_fd, int modes_fd, const termios& modes, std::string_view leave) {
  disarm();
  g.leave_len = leave.size() < sizeof g.leave ? leave.size() : sizeof g.leave;
  std::memcpy(g.leave, leave.data(), g.leave_len);
  g.leave_fd = out_fd;
  g.modes_fd = modes_fd;
  g.modes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g.armed = 1;
}

void SignalHandling::arm_give_back(std::string_view request, int rows, int cols) {
  g.give_back_len = request.size() < sizeof g.give_back ? request.size() : 0;
  if (g.give_back_len != 0) std::memcpy(g.give_back, request.data(), g.give_back_len);
  g.give_back_rows = rows;
  g.give_back_cols = cols;
}

void SignalHandling::disarm() {
  g.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace kalip::posix
