#include "terminal/posix/takeover.h"

#include <string>

namespace kalip::posix {

void ScreenHold::take() {
  if (held_) return;
  std::string s;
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
