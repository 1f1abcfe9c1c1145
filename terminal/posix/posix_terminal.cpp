#include "terminal/posix/posix_terminal.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "terminal/posix/environment.h"
#include "terminal/posix/input.h"
#include "terminal/posix/negotiation.h"
#include "terminal/posix/size.h"

namespace kalip {

namespace {
// How often the size is looked at where no resize signal comes.
constexpr std::int64_t kSizeLookUs = 250'000;
}  // namespace

PosixTerminal::PosixTerminal(Clock& clock) : PosixTerminal(clock, posix::caps_from_environment()) {}

PosixTerminal::PosixTerminal(Clock& clock, TermCaps caps)
    : clock_(clock),
      renderer_(std::move(caps)),
      raw_(fds_.in()),
      out_(fds_.out(), signals_.wake_fd()),
      screen_(renderer_, out_),
      protocol_(out_),
      window_(fds_.out(), out_) {
  resize_signalled_ = posix::resize_signal_reaches_us(fds_.out());
  refit();
  screen_.take();
  arm_crash_restore();
  const bool ask_utf8 = posix::worth_asking_utf8(renderer_.caps(), size_.rows);
  const posix::Answers answers = posix::negotiate(fds_.in(), out_, decoder_, early_, ask_utf8);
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
  if (!out_.gone() && posix::worth_asking_size(size_) &&
      window_.ask(size_, fds_.in(), decoder_, early_))
    refit();
  arm_crash_restore();  // the bytes that give the terminal back may have changed
}

PosixTerminal::~PosixTerminal() {
  // The members give the terminal back; a crash meanwhile must not do it twice.
  posix::SignalHandling::disarm();
}

void PosixTerminal::arm_crash_restore() {
  std::string leave;
  if (protocol_.pushed()) leave += posix::KeyboardProtocol::kPop;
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
  if (beep_.take()) frame_ += '\a';
  if (!frame_.empty()) write(frame_);
}

void PosixTerminal::beep() { beep_.ask(clock_.now_us()); }

void PosixTerminal::flush_beep() {
  if (beep_.take()) write("\a");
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

void PosixTerminal::refuse(std::vector<InputEvent>& events) {
  for (const InputEvent& e : events)
    if (e.kind == InputEvent::Kind::Key) beep();
  events.clear();
}

std::int64_t PosixTerminal::deadline(std::int64_t now) const {
  const std::int64_t held = decoder_.deadline();
  std::int64_t target = held == KeyDecoder::kNoDeadline ? kForever : held;
  // With no resize signal to wake the wait, the size is looked at now and then.
  if (!resize_signalled_ && (target == kForever || target > now + kSizeLookUs)) target = now + kSizeLookUs;
  return target;
}

InputSource::Check PosixTerminal::check() {
  (void)decoder_.take_replies();  // late answers to the start-up queries
  // paused() sees to signals and the size itself, after each block.
  if (pausing_) return blocked_ ? Check::Return : Check::Go;
  if (!ending() && follow_signals()) redraw_ = true;
  // The screen does not fit: the notice is presented, then the pause.
  if (ending() || !size_.fits()) return Check::Stop;
  return redraw_ ? Check::Return : Check::Go;
}

void PosixTerminal::read(std::int64_t now_us, std::vector<InputEvent>& out) {
  pollfd f{fds_.in(), POLLIN, 0};
  const int n = ::poll(&f, 1, 0);
  if (n < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
  if (n <= 0) return;
  if (posix::hung_up(f.revents) ||
      ((f.revents & POLLIN) && !posix::read_keys(fds_.in(), decoder_, now_us, out)))
    out_.mark_gone();
}

void PosixTerminal::expire(std::int64_t now_us, std::vector<InputEvent>& out) {
  decoder_.expire(now_us, out);  // a lone Esc whose time is up
}

void PosixTerminal::block(int ms, bool input) {
  flush_beep();
  blocked_ = true;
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
  const std::int64_t start = clock_.now_us();
  std::vector<InputEvent> refused;
  refused.swap(early_);
  for (;;) {
    if (!ending() && follow_signals()) wake.redraw = true;
    if ((wake.end = ending())) break;
    refuse(refused);
    // Large enough again: the screen comes back. Or the notice is yet to be
    // shown (the size changed, the terminal was taken again).
    if (size_.fits() || !notice_presented_) {
      wake.redraw = true;
      break;
    }
    pausing_ = true;
    blocked_ = false;
    pump_.wait(kForever, refused);
    pausing_ = false;
  }
  wake.paused_us = clock_.now_us() - start;
  return wake;
}

Terminal::Wake PosixTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  // The screen does not fit: the program stands still behind the notice.
  if (!size_.fits() && !ending()) return paused();
  redraw_ = false;
  if (early_.empty()) {
    pump_.wait(deadline_us, out);
  } else {
    // Keys typed while the terminal was being asked are this wait's, with
    // what is there besides (the pump takes keys already in `out` for
    // keys the caller has no room for).
    std::vector<InputEvent> more;
    if (out.empty()) pump_.wait(clock_.now_us() - 1, more);
    out.insert(out.end(), early_.begin(), early_.end());
    out.insert(out.end(), more.begin(), more.end());
    early_.clear();
  }
  Wake wake;
  wake.redraw = redraw_;
  wake.end = ending();
  return wake;
}

}  // namespace kalip
