#include "terminal/posix/posix_terminal.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "terminal/posix/environment.h"
#include "terminal/posix/input.h"
#include "terminal/posix/negotiation.h"
#include "terminal/posix/size.h"
#include "terminal/render/sequences.h"

namespace kalip {

namespace {
// How often the size is looked at where no resize signal comes.
constexpr std::int64_t kSizeLookUs = 250'000;
}  // namespace

// The wait for keys: stops, continues and resizes are seen to before each
// look. It ends after the look when what the terminal showed was lost, and
// at once where the screen no longer fits (the notice is presented, then
// the pause).
class PosixTerminal::KeyWait final : public Awaited {
 public:
  explicit KeyWait(PosixTerminal& t) : t_(t) {}
  Verdict before_look() override {
    if (!t_.ending() && t_.follow_signals()) t_.redraw_ = true;
    if (!t_.size_.fits()) return Verdict::EndNow;
    return t_.redraw_ ? Verdict::EndAfterThisLook : Verdict::KeepWaiting;
  }

 private:
  PosixTerminal& t_;
};

// Behind the notice, signals and the size are seen to before each look;
// the pause is over once the screen fits again, or when the notice is yet
// to be presented (the size changed, the terminal was taken again).
class PosixTerminal::NoticePause final : public BackEnd::Pause {
 public:
  explicit NoticePause(PosixTerminal& t) : Pause(t), t_(t) {}
  Verdict before_look() override {
    if (!t_.ending()) t_.follow_signals();
    return Pause::before_look();
  }
  bool over() override { return t_.size_.fits() || !t_.notice_presented_; }

 private:
  PosixTerminal& t_;
};

PosixTerminal::PosixTerminal(Clock& clock) : PosixTerminal(clock, posix::caps_from_environment()) {}

PosixTerminal::PosixTerminal(Clock& clock, TermCaps caps)
    : BackEnd(clock),
      renderer_(std::move(caps)),
      raw_(fds_.in()),
      out_(fds_.out(), signals_.wake_fd(), clock),
      screen_(renderer_, out_),
      protocol_(out_),
      window_(fds_.out(), out_) {
  resize_signalled_ = posix::resize_signal_reaches_us(fds_.out());
  refit();
  screen_.take();
  arm_crash_restore();
  const bool ask_utf8 = posix::worth_asking_utf8(renderer_.caps(), size_.rows);
  const posix::Answers answers = posix::negotiate(out_, pump_, decoder_, typed_at_start_, ask_utf8);
  if (ask_utf8) {
    renderer_.invalidate();  // the test character moved the cursor
    posix::choose_output_set(answers, renderer_);
  }
  if (answers.keyboard_protocol) {
    protocol_.enable();
    decoder_.set_keyboard_protocol(true);
  }
  // A window too small: the terminal is asked to grow it, after the
  // questions so that their answers are not held up.
  if (!out_.gone() && posix::worth_asking_size(size_) && window_.ask(size_, pump_, typed_at_start_)) refit();
  arm_crash_restore();  // the bytes that give the terminal back may have changed
}

PosixTerminal::~PosixTerminal() {
  // The members give the terminal back; a crash meanwhile must not do it twice.
  posix::SignalHandling::disarm();
}

void PosixTerminal::arm_crash_restore() {
  std::string leave;
  if (protocol_.pushed()) render::seq::keyboard_flags_pop(leave);
  renderer_.leave(leave);
  posix::SignalHandling::disarm();
  if (window_.changed())
    posix::SignalHandling::arm_give_back(posix::size_request(window_.before()), window_.set().rows,
                                         window_.set().cols);
  else
    posix::SignalHandling::arm_give_back({}, 0, 0);
  posix::SignalHandling::arm(fds_.out(), fds_.in(), raw_.saved(), leave);
}

std::optional<ProgramEnd> PosixTerminal::ending() const {
  // A hang-up ends the program as SIGHUP does, when that can reach it.
  if (out_.gone()) return signals_.hangup_reaches_us() ? ProgramEnd{0, SIGHUP} : ProgramEnd{1, 0};
  if (int sig = out_.gave_up_for()) return ProgramEnd{0, sig};
  if (int sig = posix::SignalHandling::ending()) return ProgramEnd{0, sig};
  return std::nullopt;
}

void PosixTerminal::write(std::string_view bytes) {
  if (!out_.write(bytes)) renderer_.invalidate();  // the next frame repaints in full
}

void PosixTerminal::present(const Screen& screen) {
  if (ending()) return;
  if (!size_.fits()) notice_presented_ = true;  // the renderer shows the notice instead
  frame_.clear();
  renderer_.frame(screen, frame_);
  if (beep_due()) frame_ += '\a';
  if (!frame_.empty()) write(frame_);
}

void PosixTerminal::flush_beep() {
  if (beep_due()) write("\a");
}

void PosixTerminal::suspend() {
  posix::SignalHandling::disarm();
  protocol_.pop();
  screen_.release();
  raw_.undo();
  // SIGSTOP, not SIGTSTP: a stop signal with the default action would be
  // dropped in an orphaned process group.
  ::raise(SIGSTOP);
  resume();
  posix::SignalHandling::take(SIGCONT);
}

void PosixTerminal::resume() {
  // Continued after a stop we did not make: give the terminal back first,
  // so that taking it again saves the shell's cursor and pen, not ours.
  posix::SignalHandling::disarm();
  protocol_.pop();
  screen_.release();
  // Whoever stopped us may have changed the modes meanwhile; a terminal
  // that refuses them went away while we were stopped.
  if (!raw_.set()) {
    out_.mark_gone();
    return;
  }
  screen_.take();
  protocol_.push();
  arm_crash_restore();
  refit();
}

bool PosixTerminal::follow_signals() {
  bool lost = false;
  if (posix::SignalHandling::take(SIGTSTP)) {
    suspend();
    lost = true;
  }
  if (posix::SignalHandling::take(SIGCONT)) {
    resume();
    lost = true;
  }
  if (posix::SignalHandling::take(SIGWINCH) ||
      (!resize_signalled_ && posix::terminal_size(fds_.out()) != size_)) {
    refit();
    lost = true;
  }
  return lost;
}

void PosixTerminal::refit() {
  size_ = posix::fit_to_terminal(fds_.out(), renderer_);
  notice_presented_ = false;
}

std::int64_t PosixTerminal::deadline(std::int64_t now) const {
  std::int64_t target = DecodedInput::deadline(now);
  // With no resize signal to wake the wait, the size is looked at now and then.
  if (!resize_signalled_ && (target == kForever || target > now + kSizeLookUs)) target = now + kSizeLookUs;
  return target;
}

void PosixTerminal::read(std::int64_t now_us, std::vector<InputEvent>& out) {
  pollfd f{fds_.in(), POLLIN, 0};
  const int n = ::poll(&f, 1, 0);
  if (n < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
  if (n <= 0) return;
  if (posix::hung_up(f.revents)) {
    out_.mark_gone();
    return;
  }
  if (!(f.revents & POLLIN)) return;
  std::uint8_t buf[4096];
  const long got = posix::read_input(fds_.in(), buf, sizeof buf);
  if (got < 0)
    out_.mark_gone();
  else
    decode(buf, static_cast<std::size_t>(got), now_us, out);
}

void PosixTerminal::block(int ms, bool input) {
  flush_beep();
  // Not woken by input, the terminal is still watched for its end.
  pollfd f[2] = {{fds_.in(), static_cast<short>(input ? POLLIN : 0), 0},
                 {signals_.wake_fd(), POLLIN, 0}};
  if (::poll(f, 2, ms) < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  if (f[1].revents & POLLIN) signals_.drain();
  if (!input && posix::hung_up(f[0].revents)) out_.mark_gone();
}

Terminal::Wake PosixTerminal::paused() {
  Wake wake;
  refuse(typed_at_start_);
  NoticePause pause(*this);
  wake.paused_us = stand_still(pump_, pause);
  wake.end = ending();
  wake.redraw = !wake.end;
  return wake;
}

Terminal::Wake PosixTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  // The screen does not fit: the program stands still behind the notice.
  if (!size_.fits() && !ending()) return paused();
  redraw_ = false;
  KeyWait keys(*this);
  if (typed_at_start_.empty()) {
    pump_.wait_until(deadline_us, keys, out);
  } else {
    // Keys typed while the terminal was being asked are this wait's, with
    // what is there besides (the pump takes keys already in `out` for
    // keys the caller has no room for).
    std::vector<InputEvent> more;
    if (out.empty()) pump_.wait_until(clock_.now_us() - 1, keys, more);
    out.insert(out.end(), typed_at_start_.begin(), typed_at_start_.end());
    out.insert(out.end(), more.begin(), more.end());
    typed_at_start_.clear();
  }
  Wake wake;
  wake.redraw = redraw_;
  wake.end = ending();
  return wake;
}

}  // namespace kalip
