#include "terminal/posix/posix_terminal.h"

#include <poll.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <system_error>

#include "terminal/posix/input.h"
#include "terminal/posix/negotiation.h"
#include "terminal/posix/size.h"

namespace kalip {

namespace {
// How often the size is looked at where no resize signal comes.
constexpr std::int64_t kSizeLookUs = 250'000;

// The poll timeout up to `target` (kForever: none).
int timeout_ms(std::int64_t target, std::int64_t now) {
  if (target == Terminal::kForever) return -1;
  std::int64_t ms = (target - now + 999) / 1000;
  return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}
}  // namespace

PosixTerminal::PosixTerminal() : PosixTerminal(TermCaps::from_environment()) {}

PosixTerminal::PosixTerminal(TermCaps caps)
    : renderer_(std::move(caps)),
      raw_(fds_.in()),
      out_(fds_.out(), signals_.wake_fd()),
      screen_(renderer_, out_),
      protocol_(out_) {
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

void PosixTerminal::beep() { beep_.ask(monotonic_us()); }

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

std::int64_t PosixTerminal::poll_target(std::int64_t target, std::int64_t now) const {
  const std::int64_t held = decoder_.deadline();
  if (held != KeyDecoder::kNoDeadline && (target == kForever || held < target)) target = held;
  // With no resize signal to wake the wait, the size is looked at now and then.
  if (!resize_signalled_ && (target == kForever || target > now + kSizeLookUs)) target = now + kSizeLookUs;
  return target;
}

void PosixTerminal::refuse(std::vector<InputEvent>& events) {
  for (const InputEvent& e : events)
    if (e.kind == InputEvent::Kind::Key) beep();
  events.clear();
}

bool PosixTerminal::take_input(int timeout, std::vector<InputEvent>& into, bool read) {
  // Not reading, the terminal is still watched for its end.
  pollfd f[2] = {{fds_.in(), static_cast<short>(read ? POLLIN : 0), 0},
                 {signals_.wake_fd(), POLLIN, 0}};
  if (::poll(f, 2, timeout) < 0) {
    if (errno == EINTR) return false;
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  if (f[1].revents & POLLIN) signals_.drain();
  if (posix::hung_up(f[0].revents) ||
      ((f[0].revents & POLLIN) && !posix::read_keys(fds_.in(), decoder_, into)))
    out_.mark_gone();
  return true;
}

Terminal::Wake PosixTerminal::paused() {
  Wake wake;
  const std::int64_t start = monotonic_us();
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
    flush_beep();
    const std::int64_t now = monotonic_us();
    if (!take_input(timeout_ms(poll_target(kForever, now), now), refused, true)) continue;
    (void)decoder_.take_replies();
    decoder_.expire(monotonic_us(), refused);
  }
  wake.paused_us = monotonic_us() - start;
  return wake;
}

Terminal::Wake PosixTerminal::wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) {
  // The screen does not fit: the program stands still behind the notice.
  if (!size_.fits() && !ending()) return paused();
  Wake wake;
  // Keys the caller has no room for yet: nothing more is read meanwhile.
  const std::size_t backlog = out.size();
  out.insert(out.end(), early_.begin(), early_.end());
  early_.clear();
  for (;;) {
    if (!ending() && follow_signals()) wake.redraw = true;
    if ((wake.end = ending())) return wake;
    if (!size_.fits()) return wake;  // the notice is presented, then the pause
    (void)decoder_.take_replies();  // late answers to the start-up queries
    const std::int64_t now = monotonic_us();
    decoder_.expire(now, out);  // a lone Esc whose time is up
    // Past the deadline, what is pending is taken whatever else came: a wait
    // that begins with this call must not see those keys as new.
    const bool past = deadline_us != kForever && now >= deadline_us;
    if (!past && (wake.redraw || out.size() > backlog)) return wake;
    flush_beep();

    const std::int64_t target = poll_target(past ? now : deadline_us, now);
    if (!take_input(timeout_ms(target, now), out, backlog == 0)) continue;
    if (past) {
      decoder_.expire(monotonic_us(), out);
      wake.end = ending();
      return wake;
    }
  }
}

}  // namespace kalip
