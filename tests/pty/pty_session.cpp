/*
 * Runs a program on a pseudo-terminal and plays the terminal and the person in front of it. The
 * constructor forks the child; from then on pump moves everything: it reads the child's output,
 * sends queued answers, collects standard error and notices the child's end. Output goes through
 * feed, once to scan, which counts bells, queries, mode changes and size requests, and once to
 * libvterm, which keeps the screen that cell and text_at read. Nothing runs in the background, so
 * the recorded state is only as fresh as the last pump, and the wait functions pump while they
 * wait. Once the child is reaped its pid is neither signalled nor waited for again.
 */
#include "tests/pty/pty_session.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "terminal/model/cp857.h"

namespace kalip::pty {

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds on the steady clock, so a change of the system's time cannot stretch or cut a
// timeout.
long long ms_since(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Reads errno, so it must come straight after the call that failed, before another call can
// overwrite it.
[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Only master ends are made non-blocking. The flag belongs to the open terminal, not to the
// descriptor, so on a slave end the child would inherit it and its reads would stop blocking.
void set_cloexec_nonblock(int fd, bool nonblock) {
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (nonblock) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The numbers of a CSI body, with -1 for one left out: "8;25;80" gives {8, 25, 80}, "?1;2" gives
// {1, 2} and ";5" gives {-1, 5}. A leading one of < = > ? is skipped here; on_csi looks at it
// itself.
std::vector<long> csi_params(const std::string& body) {
  std::vector<long> out;
  std::size_t i = 0;
  if (!body.empty() && std::strchr("<=>?", body[0])) i = 1;
  long cur = -1;
  for (; i < body.size(); ++i) {
    char c = body[i];
    if (c >= '0' && c <= '9') {
      cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      // Capped after each digit, so a long run of digits cannot overflow, and callers can cast the
      // value to int.
      if (cur > 1'000'000) cur = 1'000'000;
    } else if (c == ';') {
      out.push_back(cur);
      cur = -1;
    } else if (c == ':') {
      // sub-parameters belong to the one before; keep the first only
      out.push_back(cur);
      cur = -1;
      while (i + 1 < body.size() && body[i + 1] != ';') ++i;
    } else {
      break;
    }
  }
  // An empty body gives an empty list, while "5;" gives {5, -1}: after a separator the last number
  // counts even when left out.
  if (cur >= 0 || !out.empty()) out.push_back(cur);
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
  return os << buf;
}

std::string Exit::describe() const {
  std::ostringstream os;
  if (exited)
    os << "exit status " << code;
  else if (signal)
    os << "signal " << signal << " (" << strsignal(signal) << ")";
  else
    os << "not ended";
  return os.str();
}

// A key as the keyboard protocol sends it, with default parts left out: code 97 alone is ESC [97u,
// with modifiers 5 ESC [97;5u. An event needs the modifiers written before it, even the default 1:
// event 3 gives ESC [97;1:3u.
std::string protocol_key(unsigned code, int modifiers, int event) {
  std::string s = "\x1b[" + std::to_string(code);
  if (modifiers != 1 || event != 1) {
    s += ";" + std::to_string(modifiers);
    if (event != 1) s += ":" + std::to_string(event);
  }
  return s + "u";
}

// The screen as the emulator holds it now, rows numbered from 1, for failure messages; it does not
// pump first.
std::string dump(const Session& s) {
  std::string out;
  for (int r = 1; r <= s.rows(); ++r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d|", r);
    out += buf;
    out += s.row_text(r);
    out += "|\n";
  }
  return out;
}

// The parent keeps the slave end open for the session's whole life. Reading the master therefore
// does not fail when the child ends, and modes, keys_unread and unread_input still work
// afterwards.
Session::Session(Options options) : opt_(std::move(options)), rows_(opt_.rows), cols_(opt_.cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) fail("openpty");
  set_cloexec_nonblock(master_, true);
  set_cloexec_nonblock(slave_, false);
  if (!opt_.echo) {
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) fail("tcgetattr");
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) fail("tcsetattr");
  }
  // Taken after the echo change and before the fork, so these are the modes the child finds at its
  // start, to be compared with what it leaves behind.
  if (::tcgetattr(slave_, &initial_) != 0) fail("tcgetattr");

  if (opt_.on_other_terminal != Options::Stream::Neither) {
    if (::openpty(&other_master_, &other_slave_, nullptr, nullptr, &ws) != 0) fail("openpty");
    set_cloexec_nonblock(other_master_, true);
    set_cloexec_nonblock(other_slave_, false);
  }
  int errpipe[2];
  if (::pipe2(errpipe, O_CLOEXEC) != 0) fail("pipe2");
  // Non-blocking, since drain_stderr reads until nothing is left and would otherwise hang while
  // the child is alive but silent.
  err_ = errpipe[0];
  ::fcntl(err_, F_SETFL, ::fcntl(err_, F_GETFL) | O_NONBLOCK);
  int devnull = -1;
  if (!opt_.stdin_tty || !opt_.stdout_tty) {
    devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devnull < 0) fail("open /dev/null");
  }

  // Everything the child needs is made before the fork.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
  // An empty option leaves its variable out of the child's environment altogether, rather than
  // setting it to nothing.
  if (!opt_.term.empty()) env.push_back("TERM=" + opt_.term);
  if (!opt_.lang.empty()) env.push_back("LANG=" + opt_.lang);
  if (!opt_.locale_dir.empty()) env.push_back("LOCPATH=" + opt_.locale_dir);
  if (!opt_.colorterm.empty()) env.push_back("COLORTERM=" + opt_.colorterm);
  env.insert(env.end(), opt_.env.begin(), opt_.env.end());
  for (const char* pass : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "HOME", "TZ"})
    if (const char* v = std::getenv(pass)) env.push_back(std::string(pass) + "=" + v);
  std::string lsan = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
  // Options are joined by a colon: "a=1" and a suppressions file f give "a=1:suppressions=f";
  // without earlier options the colon is left out.
  if (!opt_.lsan_suppressions.empty()) lsan += (lsan.empty() ? "" : ":") + ("suppressions=" + opt_.lsan_suppressions);
  if (!lsan.empty()) env.push_back("LSAN_OPTIONS=" + lsan);
  // These pointers lead into the strings of env, so env must not change from here to the execve;
  // the same holds for args and argv below.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // With a wrapper, its first word becomes argv[0] and the binary one of its arguments. execve
  // does not search PATH, so argv[0] has to be a path.
  std::vector<std::string> args = opt_.wrapper;
  args.push_back(opt_.binary);
  args.insert(args.end(), opt_.arguments.begin(), opt_.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The soft and the hard limit get the same value.
  std::vector<std::pair<int, rlimit>> limits;
  for (auto [resource, value] : opt_.limits)
    limits.push_back({resource, rlimit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)}});
  sigset_t mask;
  sigemptyset(&mask);
  for (int sig : opt_.blocked_signals) sigaddset(&mask, sig);

  pid_ = ::fork();
  if (pid_ < 0) fail("fork");
  // The child. setsid comes first because only a session leader without a terminal can take one as
  // its controlling terminal. The child leaves by execve or _exit, so the parent's destructors and
  // buffered output are not run a second time here.
  if (pid_ == 0) {
    ::setsid();
    if (opt_.controlling_terminal) ::ioctl(slave_, TIOCSCTTY, 0);
    const bool other_in = opt_.on_other_terminal == Options::Stream::Input;
    const bool other_out = opt_.on_other_terminal == Options::Stream::Output;
    ::dup2(other_in ? other_slave_ : opt_.stdin_tty ? slave_ : devnull, 0);
    ::dup2(other_out ? other_slave_ : opt_.stdout_tty ? slave_ : devnull, 1);
    // /dev/tty names the controlling terminal, so this needs one to have been set above; without
    // it the child ends with 126.
    if (opt_.stdin_dev_tty) {
      int tty = ::open("/dev/tty", O_RDWR);
      if (tty < 0) ::_exit(126);
      ::dup2(tty, 0);
    }
    ::dup2(errpipe[1], 2);
    // Only the three standard descriptors: whatever runs the tests may
    // hand down more, and a limit on descriptors counts them.
    ::close_range(3, ~0U, 0);
    // An ignored signal stays ignored across execve, so whatever the test runner ignores would
    // reach the program. All are set to default first, and only then the requested ones to
    // ignored.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    for (int sig : opt_.ignored_signals) ::sigaction(sig, &ign, nullptr);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    // Set last, so that a tight limit does not get in the way of the steps above. execve returns
    // only when it fails, and the status is then 127.
    for (const auto& [resource, limit] : limits) ::setrlimit(resource, &limit);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(errpipe[1]);
  // With the parent's copy of the pipe's write end closed, err_ reports its end once the last
  // process holding the other end is gone.
  if (devnull >= 0) ::close(devnull);

  // For a terminal that is not UTF-8: feed turns its bytes into UTF-8 before libvterm sees them.
  if (!opt_.terminal_set.empty()) {
    iconv_t cd = ::iconv_open("UTF-8", opt_.terminal_set.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) fail("iconv_open");
    from_set_ = cd;
  }
  // The emulator is made after the fork; what the child writes meanwhile waits in the terminal
  // until the first pump.
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Session::on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // Static because libvterm keeps the pointer, not a copy; the session itself travels in the user
  // argument, so sessions can share the table.
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = &Session::on_termprop;
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

// A child still there is killed and then waited for, so no zombie is left; the wait is repeated
// when a signal interrupts it. A reaped child is left alone, since its pid may by now belong to
// another process.
Session::~Session() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    int st;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
  }
  if (vt_) vterm_free(vt_);
  if (from_set_) ::iconv_close(static_cast<iconv_t>(from_set_));
  if (other_master_ >= 0) ::close(other_master_);
  if (other_slave_ >= 0) ::close(other_slave_);
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  if (err_ >= 0) ::close(err_);
}

int Session::on_termprop(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<Session*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: self->cursor_visible_ = val->boolean; break;
    case VTERM_PROP_ALTSCREEN: self->alt_screen_ = val->boolean; break;
    case VTERM_PROP_CURSORSHAPE: self->cursor_shape_ = val->number; break;
    default: break;
  }
  return 1;
}

// What libvterm itself would answer as a terminal. It is only queued here: pump writes it when the
// master has room. With the other reply settings it is dropped.
void Session::on_output(const char* s, std::size_t len, void* user) {
  auto* self = static_cast<Session*>(user);
  if (self->opt_.replies == Replies::Terminal) self->to_child_.append(s, len);
}

// Answers made by on_csi, not by libvterm. Its condition and that of on_output exclude each other,
// so a query is not answered twice.
void Session::answer(const std::string& bytes) {
  if (opt_.replies == Replies::KeyboardProtocol) to_child_ += bytes;
}

// Acts on one complete sequence: csi_ holds what followed ESC [ including the final byte, so it is
// not empty. Queries are counted whatever the reply setting; only the answer depends on it.
void Session::on_csi() {
  const std::string& b = csi_;
  char final = b.back();
  std::string body = b.substr(0, b.size() - 1);
  char leader = !body.empty() && std::strchr("<=>?", body[0]) ? body[0] : 0;
  // An intermediate byte makes a different command of the same final letter, so such sequences are
  // left to libvterm and not recorded.
  bool intermediates = body.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos;
  std::vector<long> p = csi_params(body);
  if (intermediates) return;
  if (leader == '?' && (final == 'h' || final == 'l')) {
    // One sequence may switch several modes: ?1000;1006l adds two entries. The whole history is
    // kept, and mode looks for the latest.
    for (long n : p)
      if (n >= 0) modes_.emplace_back(static_cast<int>(n), final == 'h');
    return;
  }
  if (final == 'u') {
    if (leader == '?') {
      ++kbd_queries_;
      // An empty stack means that no enhancements are on, which is answered as 0.
      int flags = kbd_stack_.empty() ? 0 : kbd_stack_.back();
      answer("\x1b[?" + std::to_string(flags) + "u");
    } else if (leader == '>') {
      ++kbd_pushes_;
      kbd_stack_.push_back(p.empty() || p[0] < 0 ? 0 : static_cast<int>(p[0]));
    } else if (leader == '<') {
      ++kbd_pops_;
      // A missing or zero count pops one entry; a count larger than the stack just empties it.
      long n = p.empty() || p[0] < 1 ? 1 : p[0];
      while (n-- > 0 && !kbd_stack_.empty()) kbd_stack_.pop_back();
    } else if (leader == '=') {
      int flags = p.empty() || p[0] < 0 ? 0 : static_cast<int>(p[0]);
      if (kbd_stack_.empty())
        kbd_stack_.push_back(flags);
      else
        kbd_stack_.back() = flags;
    }
    return;
  }
  // A request to resize the window, as in 8;25;80 for 25 rows and 80 columns. A side missing or
  // zero is recorded as 0, which pump takes as "leave it as it is".
  if (final == 't' && leader == 0 && !p.empty() && p[0] == 8) {
    const int rows = p.size() > 1 && p[1] > 0 ? static_cast<int>(p[1]) : 0;
    const int cols = p.size() > 2 && p[2] > 0 ? static_cast<int>(p[2]) : 0;
    size_requests_.push_back({rows, cols});
    // Only noted here; pump carries it out when it is due. A second request before then replaces
    // the first and starts the delay anew.
    if (opt_.obeys_size_requests) {
      pending_resize_ = SizeRequest{rows, cols};
      resize_due_ = Clock::now() + std::chrono::milliseconds(opt_.resize_delay_ms);
    }
    return;
  }
  // The device attributes query, with no number or with 0. Forms with a leading character, such as
  // >c, ask something else and are not counted.
  if (final == 'c' && leader == 0 && (p.empty() || p[0] <= 0)) {
    ++da_queries_;
    answer("\x1b[?62c");
  }
}

// Takes one byte at a time and keeps its state between calls, so a sequence cut by two reads is
// still recognised. BEL counts as a bell only outside sequences; inside a string it is the
// terminator.
void Session::scan(unsigned char c) {
  switch (scan_) {
    case Scan::Ground:
      if (c == 0x1B)
        scan_ = Scan::Esc;
      else if (c == 0x07)
        ++bells_;
      break;
    case Scan::Esc:
      if (c == '[') {
        scan_ = Scan::Csi;
        csi_.clear();
      } else if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
        scan_ = Scan::Str;
      } else if (c == 0x1B) {
        scan_ = Scan::Esc;
      } else if (c >= 0x20 && c <= 0x2F) {
        // an intermediate: the sequence goes on
      } else {
        scan_ = Scan::Ground;
      }
      break;
    case Scan::Csi:
      // An ESC abandons the unfinished sequence and starts a new one.
      if (c == 0x1B) {
        scan_ = Scan::Esc;
      } else if (c >= 0x40 && c <= 0x7E) {
        csi_ += static_cast<char>(c);
        on_csi();
        scan_ = Scan::Ground;
      } else if (c >= 0x20) {
        // Bytes past 256 are dropped so that endless parameters cannot grow the buffer; the final
        // byte is still added and the sequence acted on.
        if (csi_.size() < 256) csi_ += static_cast<char>(c);
      }
      break;
    case Scan::Str:
      if (c == 0x07)
        scan_ = Scan::Ground;
      else if (c == 0x1B)
        scan_ = Scan::StrEsc;
      break;
    case Scan::StrEsc:
      // ESC and backslash end the string; an ESC before another byte leaves it open.
      scan_ = c == '\\' ? Scan::Ground : Scan::Str;
      break;
  }
}

// Counting, recording and scanning see the bytes as the child sent them, before any conversion.
void Session::feed(const char* data, std::size_t n) {
  bytes_ += n;
  if (opt_.record) recorded_.append(data, n);
  for (std::size_t i = 0; i < n; ++i) scan(static_cast<unsigned char>(data[i]));
  if (from_set_) {
    // An 8-bit set: each byte is one character.
    iconv_t cd = static_cast<iconv_t>(from_set_);
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<unsigned char>(data[i]) < 0x80) {
        utf8_carry_ += data[i];
        continue;
      }
      char in[1] = {data[i]}, buf[8];
      char* ip = in;
      char* op = buf;
      std::size_t il = 1, ol = sizeof buf;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A byte the set does not define becomes the replacement character, so it still takes up a
      // place on the screen.
      if (::iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        utf8_carry_ += "\xEF\xBF\xBD";
      else
        utf8_carry_.append(buf, static_cast<std::size_t>(op - buf));
    }
    vterm_input_write(vt_, utf8_carry_.data(), utf8_carry_.size());
    utf8_carry_.clear();
    return;
  }
  // libvterm garbles a character whose bytes are split between two writes
  // after other text, so an unfinished one at the end waits for the rest.
  utf8_carry_.append(data, n);
  // Example: "a" and the first two bytes of "€", E2 82. One back is a continuation byte; two back
  // is E2, which needs 3 bytes where 2 are there, so cut is 1: "a" is written and E2 82 waits for
  // the next feed. Three steps back are enough, as the longest character has 4 bytes.
  std::size_t cut = utf8_carry_.size();
  for (std::size_t back = 1; back <= 3 && back <= utf8_carry_.size(); ++back) {
    auto b = static_cast<unsigned char>(utf8_carry_[utf8_carry_.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (need > back) cut = utf8_carry_.size() - back;
    break;
  }
  vterm_input_write(vt_, utf8_carry_.data(), cut);
  utf8_carry_.erase(0, cut);
}

void Session::drain_stderr() {
  if (err_ < 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(err_, buf, sizeof buf);
    if (n > 0) {
      stderr_.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    // End of the pipe: the descriptor becomes -1, which poll passes over; an ended pipe would
    // otherwise wake each poll at once.
    if (n == 0) {
      ::close(err_);
      err_ = -1;
    }
    return;
  }
}

// Takes at most one change of the child's state per call: stopped, continued or ended. After the
// end it does nothing, so exit_ keeps its first value.
void Session::poll_child(bool block) {
  if (reaped_ || pid_ <= 0) return;
  for (;;) {
    int st = 0;
    rusage ru{};
    // wait4 rather than waitpid because it also hands over the processor time used, which /proc no
    // longer shows once the child is reaped.
    pid_t r = ::wait4(pid_, &st, (block ? 0 : WNOHANG) | WUNTRACED | WCONTINUED, &ru);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    if (WIFSTOPPED(st)) {
      stopped_ = true;
    } else if (WIFCONTINUED(st)) {
      stopped_ = false;
      ++continues_;
    } else {
      Exit e;
      e.exited = WIFEXITED(st);
      if (e.exited) e.code = WEXITSTATUS(st);
      if (WIFSIGNALED(st)) e.signal = WTERMSIG(st);
      e.cpu_seconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                      static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
      exit_ = e;
      reaped_ = true;
      stopped_ = false;
    }
    return;
  }
}

// One round of traffic; true if output was read. It waits up to timeout_ms for output, without
// limit if negative, but gives up early once the child is reaped and nothing is pending. With 0 it
// takes what is there and does not wait.
bool Session::pump(int timeout_ms) {
  bool got = false;
  auto start = Clock::now();
  for (;;) {
    if (pending_resize_ && Clock::now() >= resize_due_) {
      const SizeRequest r = *pending_resize_;
      pending_resize_.reset();
      resize(r.rows ? r.rows : rows_, r.cols ? r.cols : cols_);
    }
    // POLLOUT is asked for only while answers are queued; the master is nearly always writable,
    // and poll would otherwise return at once each time.
    pollfd f[2] = {{master_, static_cast<short>(POLLIN | (to_child_.empty() ? 0 : POLLOUT)), 0},
                   {err_, POLLIN, 0}};
    int left = timeout_ms < 0 ? -1 : static_cast<int>(timeout_ms - ms_since(start));
    if (got || (left < 0 && timeout_ms >= 0)) left = 0;
    // Wake now and then to notice the child's end.
    int wait = left < 0 || left > 20 ? 20 : left;
    // Shorter steps while a resize is pending, so that it comes within about 5 ms of its time.
    if (pending_resize_) wait = wait > 5 ? 5 : wait;
    int r = ::poll(f, 2, master_ < 0 ? 0 : wait);
    if (r < 0 && errno != EINTR) fail("poll");
    if (r > 0 && master_ >= 0 && (f[0].revents & POLLIN)) {
      // read_chunk bounds a single read, so a small value hands the output to feed in small
      // pieces.
      std::vector<char> buf(opt_.read_chunk);
      ssize_t n = ::read(master_, buf.data(), buf.size());
      if (n > 0) {
        feed(buf.data(), static_cast<std::size_t>(n));
        got = true;
        if (opt_.read_pause_us > 0) ::usleep(static_cast<useconds_t>(opt_.read_pause_us));
      }
    }
    if (r > 0 && master_ >= 0 && (f[0].revents & POLLOUT) && !to_child_.empty()) {
      // The terminal may take only part; the rest stays queued for the next round.
      ssize_t n = ::write(master_, to_child_.data(), to_child_.size());
      if (n > 0) to_child_.erase(0, static_cast<std::size_t>(n));
    }
    if (r > 0 && (f[1].revents & (POLLIN | POLLHUP))) drain_stderr();
    poll_child(false);
    if (got) {
      // Take what else is there at once, up to a bound, before returning.
      pollfd more{master_, POLLIN, 0};
      // Goes on reading while more is ready, but not past 50 ms from the start, so a child that
      // writes without pause cannot keep the caller here.
      if (master_ >= 0 && ::poll(&more, 1, 0) > 0 && (more.revents & POLLIN) &&
          ms_since(start) < 50)
        continue;
      return true;
    }
    if (timeout_ms >= 0 && ms_since(start) >= timeout_ms) return false;
    if (reaped_ && r == 0) return false;
  }
}

// Types bytes at the terminal, directly rather than through to_child_. False means that the child
// ended, the write failed or time ran out; part of the bytes may have been sent by then.
bool Session::send(std::string_view bytes, int timeout_ms) {
  auto start = Clock::now();
  std::size_t off = 0;
  while (off < bytes.size()) {
    if (reaped_ || master_ < 0) return false;
    if (ms_since(start) > timeout_ms) return false;
    ssize_t n = ::write(master_, bytes.data() + off, bytes.size() - off);
    if (n > 0) {
      off += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    // The program is behind: read its output so that it can go on.
    pollfd f{master_, POLLOUT, 0};
    // A child blocked on writing its output does not read its input, so waiting for room without
    // reading could last until the timeout. Only when there was no output does it wait, up to 10
    // ms, for room.
    if (!pump(0)) ::poll(&f, 1, 10);
  }
  pump(0);
  return true;
}

// The condition is tested before the clock, so a timeout of 0 tests it once, without pumping, and
// a condition already true costs no wait.
bool Session::wait_for(const std::function<bool()>& pred, int timeout_ms) {
  auto start = Clock::now();
  while (!pred()) {
    if (ms_since(start) >= timeout_ms) return false;
    pump(20);
  }
  return true;
}

// Asks for more columns than a row has, so the text runs from col to the row's end, and then
// checks that it begins with the wanted text.
bool Session::wait_text(int row, std::string_view text, int col, int timeout_ms) {
  return wait_for([&] { return text_at(row, col, static_cast<int>(0x7FFF)).rfind(text, 0) == 0; },
                  timeout_ms);
}

// True once quiet_ms have passed without output, counted from the last output or, if there was
// none, from the call.
bool Session::wait_quiet(int quiet_ms, int timeout_ms) {
  auto start = Clock::now();
  auto last = Clock::now();
  while (ms_since(start) < timeout_ms) {
    if (pump(10)) last = Clock::now();
    if (ms_since(last) >= quiet_ms) return true;
  }
  return false;
}

// Rows and columns count from 1 here and from 0 in libvterm. A place outside the screen reads as a
// blank rather than an error.
Cell Session::cell(int row, int col) const {
  Cell out;
  VTermScreenCell c{};
  VTermPos pos{row - 1, col - 1};
  if (row < 1 || row > rows_ || col < 1 || col > cols_ || !vterm_screen_get_cell(screen_, pos, &c)) {
    out.text = " ";
    return out;
  }
  // libvterm marks the right half of a wide character with 0xFFFFFFFF; such a cell gets glyph 0
  // and a blank as its text.
  out.glyph = c.chars[0] == 0xFFFFFFFFu ? 0 : c.chars[0];
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] && c.chars[i] != 0xFFFFFFFFu; ++i)
    cp857::append_utf8(out.text, c.chars[i]);
  if (out.text.empty()) out.text = " ";
  // Copies, because the conversion to RGB overwrites the colour it is given.
  VTermColor fg = c.fg, bg = c.bg;
  vterm_screen_convert_color_to_rgb(screen_, &fg);
  vterm_screen_convert_color_to_rgb(screen_, &bg);
  out.fg = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
  out.bg = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
  out.blink = c.attrs.blink;
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  out.width = c.width;
  return out;
}

// n counts columns, not characters or bytes. With a wide character in columns 1 and 2, text_at(1,
// 1, 3) gives that character and the one in column 3. Columns past the right edge are left out, so
// the result may be shorter.
std::string Session::text_at(int row, int col, int n) const {
  std::string out;
  for (int c = col; c < col + n && c <= cols_; ++c) {
    VTermScreenCell cl{};
    if (vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cl) && cl.chars[0] == 0xFFFFFFFFu)
      continue;  // the right half of a wide character
    out += cell(row, c).text;
  }
  return out;
}

std::string Session::row_text(int row) const { return text_at(row, 1, cols_); }

std::string Session::screen_text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row_text(r) + "\n";
  return out;
}

// Bytes the child has written that pump has not read yet.
std::size_t Session::unread() const {
  int n = 0;
  if (master_ < 0 || ::ioctl(master_, FIONREAD, &n) != 0) return 0;
  return static_cast<std::size_t>(n);
}

// The other direction, asked at the slave end: input sent to the child that it has not read.
std::size_t Session::keys_unread() const {
  int n = 0;
  if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0) return 0;
  return static_cast<std::size_t>(n);
}

int Session::cursor_row() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row + 1;
}

int Session::cursor_col() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col + 1;
}

// The last switch seen decides; a mode the child never touched gives `otherwise`. Asking with true
// and getting false thus proves that the child turned the mode off itself.
bool Session::mode(int number, bool otherwise) const {
  for (auto it = modes_.rbegin(); it != modes_.rend(); ++it)
    if (it->first == number) return it->second;
  return otherwise;
}

bool Session::autowrap() const { return mode(7, true); }

// Looks at the pen the next character would be written with, not at cells on the screen: default
// colours and no attributes. Underline is a number in libvterm, the others are booleans, hence the
// separate question.
bool Session::default_pen() const {
  VTermState* st = vterm_obtain_state(vt_);
  VTermValue fg{}, bg{}, v{};
  vterm_state_get_penattr(st, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(st, VTERM_ATTR_BACKGROUND, &bg);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&fg.color) || !VTERM_COLOR_IS_DEFAULT_BG(&bg.color)) return false;
  for (VTermAttr a : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_ITALIC}) {
    vterm_state_get_penattr(st, a, &v);
    if (v.boolean) return false;
  }
  vterm_state_get_penattr(st, VTERM_ATTR_UNDERLINE, &v);
  return v.number == 0;
}

void Session::signal(int sig) {
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

// The emulator changes first: setting the terminal's size makes the kernel send SIGWINCH to the
// foreground processes, and their redraw must meet a screen of the new size.
void Session::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &ws);
}

// A stopped child still counts as running; only a reaped one does not.
bool Session::running() {
  poll_child(false);
  return !reaped_;
}

// Pumps while it waits, since a child whose output is not read can block on a full terminal and
// never end. With the master closed it only sleeps and looks. The last pump takes output left from
// just before the end.
std::optional<Exit> Session::wait_exit(int timeout_ms) {
  auto start = Clock::now();
  while (!reaped_) {
    if (ms_since(start) >= timeout_ms) return std::nullopt;
    if (master_ >= 0)
      pump(20);
    else
      ::usleep(5000), poll_child(false);
  }
  pump(0);
  return exit_;
}

// The wait also ends when the child does, so stopped_ is asked again: a child that ended gives
// false.
bool Session::wait_stopped(int timeout_ms) {
  return wait_for([&] { return stopped_ || reaped_; }, timeout_ms) && stopped_;
}

// Compares with the count at the call, so a stop following quickly on the continue does not hide
// it. A child that is not stopped gives true at once.
bool Session::wait_continued(int timeout_ms) {
  int before = continues_;
  return wait_for([&] { return continues_ > before || !stopped_ || reaped_; }, timeout_ms) &&
         !reaped_;
}

double Session::cpu_seconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or parentheses, so fields
  // are counted from the last one. The first after it is field 3, which makes f[11] and f[12]
  // fields 14 and 15, user and system time in clock ticks. Without the file, the time recorded at
  // the exit is used.
  std::size_t close = all.rfind(')');
  if (close == std::string::npos) return exit_ ? exit_->cpu_seconds : 0;
  std::istringstream rest(all.substr(close + 2));
  std::vector<std::string> f;
  for (std::string t; rest >> t;) f.push_back(t);
  if (f.size() < 13) return 0;
  double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  return (std::stod(f[11]) + std::stod(f[12])) / ticks;
}

// The kernel's count of bytes passed to write calls, to whatever descriptor, not the terminal
// alone; -1 if it cannot be read.
long long Session::bytes_sent() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("wchar:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
  return -1;
}

// The most memory held at one time so far, not the present use; -1 if it cannot be read.
long Session::peak_rss_kb() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

termios Session::modes() const {
  termios t{};
  if (::tcgetattr(slave_, &t) != 0) std::memset(&t, 0, sizeof t);
  return t;
}

// Compared field by field, since padding bytes in the structure could differ between equal modes.
bool Session::same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

void Session::set_modes(const termios& t) { ::tcsetattr(slave_, TCSANOW, &t); }

void Session::close_terminal() {
  if (other_master_ >= 0) ::close(other_master_);
  if (other_slave_ >= 0) ::close(other_slave_);
  if (master_ >= 0) ::close(master_);
  // With -1 here, pump, send and unread pass the master by.
  master_ = -1;
}

// All standard error since the start, not only what is new since the last call.
std::string Session::error_output() {
  drain_stderr();
  return stderr_;
}

// Takes the input the child left unread, which removes it from the terminal, and puts the modes
// back afterwards.
std::string Session::unread_input() {
  // Read as a shell's line editor does: byte by byte, not by lines.
  const termios saved = modes();
  termios t = saved;
  // Without ICANON, input not ended by a newline can be read too; VMIN and VTIME of 0 make read
  // return 0 when nothing is left, where the blocking slave end would otherwise wait for ever.
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::tcsetattr(slave_, TCSANOW, &t);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(slave_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::tcsetattr(slave_, TCSANOW, &saved);
  return out;
}

}  // namespace kalip::pty
