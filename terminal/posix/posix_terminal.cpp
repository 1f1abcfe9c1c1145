#include "terminal/posix/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>

#include "terminal/run_time_error.h"

namespace kalip {

std::int64_t monotonic_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

std::int64_t SystemClock::now_us() { return monotonic_us(); }

LocalTime SystemClock::local_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &t);
  LocalTime lt;
  lt.year = t.tm_year + 1900;
  lt.month = t.tm_mon + 1;
  lt.day = t.tm_mday;
  lt.hour = t.tm_hour;
  lt.minute = t.tm_min;
  lt.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second shows as :59
  lt.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
  return lt;
}

namespace {

// Flags 1|2|8|16 of the keyboard protocol: disambiguated keys, press and
// release events, every key as a sequence, and the text it gives.
constexpr const char* kProtocolPush = "\x1b[>27u";
constexpr const char* kProtocolPop = "\x1b[<u";
constexpr const char* kNegotiation = "\x1b[?u\x1b[c";
constexpr std::int64_t kNegotiationUs = 300'000;
constexpr std::int64_t kBeepGapUs = 100'000;
constexpr int kRestoreWriteMs = 1000;
constexpr std::int64_t kStuckUs = 2'000'000;

constexpr int kNoted[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kEnding[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Shared with the signal handlers. There is one terminal per process.
volatile std::sig_atomic_t g_flag[NSIG];
volatile std::sig_atomic_t g_wake_write = -1;
int g_wake_read = -1;
struct sigaction g_old[NSIG];
bool g_installed[NSIG];

// What the fatal-signal handler needs to give the terminal back.
volatile std::sig_atomic_t g_armed = 0;
int g_leave_fd = -1;
int g_termios_fd = -1;
termios g_saved{};
char g_leave[512];
std::size_t g_leave_len = 0;

void on_signal(int sig) {
  int saved_errno = errno;
  g_flag[sig] = 1;
  int fd = g_wake_write;
  if (fd >= 0) {
    char c = 1;
    (void)!::write(fd, &c, 1);
  }
  errno = saved_errno;
}

void on_fatal(int sig) {
  if (g_armed) {
    g_armed = 0;
    const char* p = g_leave;
    std::size_t n = g_leave_len;
    for (int tries = 0; n > 0 && tries < 50;) {
      ssize_t w = ::write(g_leave_fd, p, n);
      if (w > 0) {
        p += w;
        n -= static_cast<std::size_t>(w);
      } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd f{g_leave_fd, POLLOUT, 0};
        ::poll(&f, 1, 20);
        ++tries;
      } else {
        break;
      }
    }
    ::tcsetattr(g_termios_fd, TCSANOW, &g_saved);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void drain_wake() {
  char buf[64];
  while (g_wake_read >= 0 && ::read(g_wake_read, buf, sizeof buf) > 0) {
  }
}

int set_termios(int fd, const termios& t) {
  int r;
  do {
    r = ::tcsetattr(fd, TCSANOW, &t);
  } while (r != 0 && errno == EINTR);
  return r;
}

// A descriptor of our own for the terminal behind `fd`, so that making it
// non-blocking does not touch the one the shell shares with us.
int reopen(int fd) {
  char name[256];
  if (::ttyname_r(fd, name, sizeof name) != 0) return -1;
  int r = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (r < 0) return -1;
  struct stat a {}, b {};
  if (!::isatty(r) || ::fstat(fd, &a) != 0 || ::fstat(r, &b) != 0 || a.st_rdev != b.st_rdev) {
    ::close(r);
    return -1;
  }
  return r;
}

// Our own descriptor for the terminal on `fd` (`own` set), or else `fd`
// itself made non-blocking, its flags kept in `flags` to be put back.
int take_descriptor(int fd, bool& own, int& flags) {
  const int r = reopen(fd);
  if (r >= 0) {
    own = true;
    return r;
  }
  flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
  return fd;
}

bool ending_signal_pending(int* which) {
  for (int sig : kEnding) {
    if (g_flag[sig]) {
      *which = sig;
      return true;
    }
  }
  return false;
}

}  // namespace

bool PosixTerminal::standard_streams_are_terminals() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

PosixTerminal::PosixTerminal() : PosixTerminal(TermCaps::from_environment()) {}

PosixTerminal::PosixTerminal(TermCaps caps) : renderer_(std::move(caps)) {
  try {
    open_terminal();
    if (::tcgetattr(in_fd_, &saved_) != 0) fail("tcgetattr");
    install_handlers();
    set_raw();
    query_size();
    std::string s;
    renderer_.enter(s);
    write_all(s);
    entered_ = true;
    update_leave_bytes();
    negotiate();
    update_leave_bytes();
  } catch (...) {
    restore();
    throw;
  }
}

PosixTerminal::~PosixTerminal() { restore(); }

void PosixTerminal::open_terminal() {
  out_fd_ = take_descriptor(STDOUT_FILENO, own_out_, out_flags_);
  struct stat si {}, so {};
  if (own_out_ && ::fstat(STDIN_FILENO, &si) == 0 && ::fstat(out_fd_, &so) == 0 &&
      si.st_rdev == so.st_rdev) {
    in_fd_ = out_fd_;
    return;
  }
  in_fd_ = take_descriptor(STDIN_FILENO, own_in_, in_flags_);
}

void PosixTerminal::install_handlers() {
  int p[2];
  if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0) fail("pipe2");
  g_wake_read = p[0];
  g_wake_write = p[1];
  for (int sig : kNoted) g_flag[sig] = 0;

  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a blocked write returns so that the flag is seen
  for (int sig : kNoted) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // A signal the caller ignores (nohup, a background job) stays ignored.
    bool ignored = old.sa_handler == SIG_IGN && (sig == SIGHUP || sig == SIGINT || sig == SIGQUIT);
    if (ignored) continue;
    if (::sigaction(sig, &sa, &g_old[sig]) == 0) g_installed[sig] = true;
  }

  struct sigaction fa {};
  fa.sa_handler = on_fatal;
  sigemptyset(&fa.sa_mask);
  for (int sig : kNoted) sigaddset(&fa.sa_mask, sig);
  fa.sa_flags = SA_RESETHAND;
  for (int sig : kFatal)
    if (::sigaction(sig, &fa, &g_old[sig]) == 0) g_installed[sig] = true;
  handlers_ = true;
}

void PosixTerminal::remove_handlers() {
  if (!handlers_) return;
  handlers_ = false;
  g_armed = 0;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_installed[sig]) continue;
    ::sigaction(sig, &g_old[sig], nullptr);
    g_installed[sig] = false;
  }
  int w = g_wake_write;
  g_wake_write = -1;
  if (w >= 0) ::close(w);
  if (g_wake_read >= 0) ::close(g_wake_read);
  g_wake_read = -1;
}

void PosixTerminal::set_raw() {
  termios t = saved_;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  // The renderer sends its own carriage returns: no output processing.
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;  // with a non-blocking descriptor: a read of 0 is the end
  t.c_cc[VTIME] = 0;
  if (set_termios(in_fd_, t) != 0) fail("tcsetattr");
  raw_ = true;
}

void PosixTerminal::leave(std::string& out) {
  if (protocol_) out += kProtocolPop;
  renderer_.leave(out);
}

void PosixTerminal::update_leave_bytes() {
  g_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::string s;
  leave(s);
  g_leave_len = s.size() < sizeof g_leave ? s.size() : sizeof g_leave;
  std::memcpy(g_leave, s.data(), g_leave_len);
  g_leave_fd = out_fd_;
  g_termios_fd = in_fd_;
  g_saved = saved_;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_armed = 1;
}

void PosixTerminal::negotiate() {
  write_all(kNegotiation);
  std::int64_t deadline = monotonic_us() + kNegotiationUs;
  bool flags = false, attributes = false;
  while (!attributes) {
    std::int64_t now = monotonic_us();
    if (now >= deadline) break;
    pollfd f{in_fd_, POLLIN, 0};
    int r = ::poll(&f, 1, static_cast<int>((deadline - now + 999) / 1000));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    if (r == 0) break;
    if (f.revents & POLLIN)
      read_input(early_);
    else if (f.revents & (POLLHUP | POLLERR | POLLNVAL))
      terminal_gone();
    for (const KeyDecoder::Reply& reply : decoder_.take_replies()) {
      if (reply.kind == KeyDecoder::Reply::Kind::KeyboardFlags && !attributes) flags = true;
      if (reply.kind == KeyDecoder::Reply::Kind::DeviceAttributes) attributes = true;
    }
  }
  if (flags && attributes) {
    write_all(kProtocolPush);
    decoder_.set_keyboard_protocol(true);
    protocol_ = true;
  }
}

void PosixTerminal::query_size() {
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    renderer_.resize(ws.ws_row, ws.ws_col);
  else
    renderer_.resize(Screen::kRows, Screen::kCols);
}

void PosixTerminal::redraw() {
  renderer_.invalidate();
  if (last_) present(*last_);
}

void PosixTerminal::present(const Screen& screen) {
  last_ = &screen;
  out_.clear();
  renderer_.frame(screen, out_);
  if (beep_pending_) {
    out_ += '\a';
    beep_pending_ = false;
  }
  if (!out_.empty()) write_all(out_);
}

void PosixTerminal::beep() {
  // A flood of refused keys gives one beep, not one per key.
  std::int64_t now = monotonic_us();
  if (now - last_beep_us_ < kBeepGapUs) return;
  last_beep_us_ = now;
  beep_pending_ = true;
}

void PosixTerminal::flush_beep() {
  if (!beep_pending_) return;
  beep_pending_ = false;
  write_all("\a");
}

[[noreturn]] void PosixTerminal::terminal_gone() {
  dead_ = true;
  throw ProgramEnd{1, 0};
}

void PosixTerminal::write_all(const std::string& bytes) {
  if (dead_) return;
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  std::int64_t progress = monotonic_us();
  while (n > 0) {
    ssize_t w = ::write(out_fd_, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      progress = monotonic_us();
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd f[2] = {{out_fd_, POLLOUT, 0}, {g_wake_read, POLLIN, 0}};
      int r = ::poll(f, g_wake_read >= 0 ? 2 : 1, 250);
      if (r < 0 && errno != EINTR) fail("poll");
      if (r > 0 && (f[1].revents & POLLIN)) drain_wake();
      if (r > 0 && (f[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
        renderer_.invalidate();
        terminal_gone();
      }
      // A terminal that takes nothing more does not keep an ending signal
      // waiting for ever.
      int sig = 0;
      if (ending_signal_pending(&sig) && monotonic_us() - progress > kStuckUs) {
        g_flag[sig] = 0;
        renderer_.invalidate();
        dead_ = true;
        throw ProgramEnd{0, sig};
      }
      continue;
    }
    renderer_.invalidate();
    if (errno == EIO || errno == EPIPE || errno == ENXIO || errno == EBADF) terminal_gone();
    return;  // the frame is dropped; the next one repaints in full
  }
}

void PosixTerminal::write_bounded(const std::string& bytes, int timeout_ms) {
  if (dead_ || out_fd_ < 0) return;
  pollfd h{out_fd_, POLLOUT, 0};
  if (::poll(&h, 1, 0) > 0 && (h.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
  std::int64_t deadline = monotonic_us() + static_cast<std::int64_t>(timeout_ms) * 1000;
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(out_fd_, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return;
    std::int64_t left = deadline - monotonic_us();
    if (left <= 0) return;
    pollfd f{out_fd_, POLLOUT, 0};
    ::poll(&f, 1, static_cast<int>((left + 999) / 1000));
  }
}

void PosixTerminal::read_input(std::vector<InputEvent>& out) {
  std::uint8_t buf[4096];
  ssize_t n = ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(buf, static_cast<std::size_t>(n), monotonic_us(), out);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  terminal_gone();  // end of file, EIO: the terminal went away
}

void PosixTerminal::suspend() {
  std::string s;
  leave(s);
  g_armed = 0;
  write_bounded(s, kRestoreWriteMs);
  set_termios(in_fd_, saved_);
  raw_ = false;
  entered_ = false;
  // SIGSTOP, not SIGTSTP: a stop signal with the default action would be
  // dropped in an orphaned process group.
  ::raise(SIGSTOP);
  resume();
  g_flag[SIGCONT] = 0;
}

void PosixTerminal::resume() {
  std::string s;
  // Continued after a stop we did not make: give the terminal back first,
  // so that entering again saves the shell's cursor and pen, not ours.
  if (entered_) leave(s);
  entered_ = false;
  // Whoever stopped us may have changed the modes meanwhile.
  set_raw();
  renderer_.enter(s);
  if (protocol_) s += kProtocolPush;
  write_all(s);
  entered_ = true;
  update_leave_bytes();
  query_size();
  redraw();
}

bool PosixTerminal::handle_signals() {
  int sig = 0;
  if (ending_signal_pending(&sig)) {
    g_flag[sig] = 0;
    throw ProgramEnd{0, sig};
  }
  bool any = false;
  if (g_flag[SIGTSTP]) {
    g_flag[SIGTSTP] = 0;
    suspend();
    any = true;
  }
  if (g_flag[SIGCONT]) {
    g_flag[SIGCONT] = 0;
    resume();
    any = true;
  }
  if (g_flag[SIGWINCH]) {
    g_flag[SIGWINCH] = 0;
    query_size();
    redraw();
    any = true;
  }
  return any;
}

void PosixTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  out.insert(out.end(), early_.begin(), early_.end());
  early_.clear();
  for (;;) {
    const bool handled = handle_signals();
    (void)decoder_.take_replies();  // late answers to the start-up queries
    const std::int64_t now = monotonic_us();
    decoder_.expire(now, out);  // a lone Esc whose time is up
    // Past the deadline, what is pending is taken whatever else came: a wait
    // that begins with this call must not see those keys as new.
    const bool past = deadline_us != kForever && now >= deadline_us;
    if (!past && (handled || !out.empty())) return;
    flush_beep();

    int timeout = 0;
    if (!past) {
      std::int64_t target = deadline_us;
      const std::int64_t held = decoder_.deadline();
      if (held != KeyDecoder::kNoDeadline && (target == kForever || held < target)) target = held;
      if (target == kForever) {
        timeout = -1;
      } else {
        std::int64_t ms = (target - now + 999) / 1000;
        timeout = ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
      }
    }
    pollfd f[2] = {{in_fd_, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
    int r = ::poll(f, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    if (f[1].revents & POLLIN) drain_wake();
    if (f[0].revents & POLLIN)
      read_input(out);
    else if (f[0].revents & (POLLHUP | POLLERR | POLLNVAL))
      terminal_gone();
    if (past) {
      decoder_.expire(monotonic_us(), out);
      return;
    }
  }
}

void PosixTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  g_armed = 0;
  if (entered_ && !dead_) {
    std::string s;
    leave(s);
    write_bounded(s, kRestoreWriteMs);
  }
  entered_ = false;
  if (raw_ && in_fd_ >= 0) {
    // Keys typed for us do not spill into the shell.
    ::tcflush(in_fd_, TCIFLUSH);
    set_termios(in_fd_, saved_);
    raw_ = false;
  }
  if (in_flags_ >= 0) ::fcntl(in_fd_, F_SETFL, in_flags_);
  if (out_flags_ >= 0) ::fcntl(out_fd_, F_SETFL, out_flags_);
  remove_handlers();
  if (own_in_ && in_fd_ != out_fd_) ::close(in_fd_);
  if (own_out_) ::close(out_fd_);
  own_in_ = own_out_ = false;
  in_fd_ = out_fd_ = -1;
}

}  // namespace kalip
