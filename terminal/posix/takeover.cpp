#include "terminal/posix/takeover.h"

#include <string>

namespace kalip::posix {

namespace {
// Mouse tracking an earlier program left on would send a report for every
// click; off in every form (X10, normal, highlight, button and any motion,
// and the UTF-8, SGR, urxvt and pixel encodings), and left off at the end.
constexpr const char* kMouseOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l"
    "\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1016l";
}  // namespace

void ScreenHold::take() {
  if (held_) return;
  std::string s = kMouseOff;
  renderer_.enter(s);
  held_ = true;
  if (!out_.write(s)) renderer_.invalidate();
}

void ScreenHold::release() {
  if (!held_) return;
  held_ = false;
  std::string s;
  renderer_.leave(s);
  out_.write_back(s);
}

void KeyboardProtocol::enable() {
  enabled_ = true;
  push();
}

void KeyboardProtocol::push() {
  if (!enabled_ || pushed_) return;
  pushed_ = true;
  out_.write(kPush);
}

void KeyboardProtocol::pop() {
  if (!pushed_) return;
  pushed_ = false;
  out_.write_back(kPop);
}

}  // namespace kalip::posix
