/*
 * Builds the takeover and give-back sequences as strings for the output; a flag in each class
 * keeps the two paired.
 */
#include "terminal/posix/takeover.h"

#include <string>

#include "terminal/render/sequences.h"

namespace kalip::posix {

void ScreenHold::take() {
  if (held_) return;
  std::string s;
  render::seq::mouse_tracking_off(s);
  renderer_.enter(s);
  // Set before the write, whose failure may still leave part sent for release() to undo.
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
  std::string s;
  render::seq::keyboard_flags_push(s, kFlags);
  out_.write(s);
}

void KeyboardProtocol::pop() {
  if (!pushed_) return;
  // enabled_ stays set, so push() works again after a stop.
  pushed_ = false;
  std::string s;
  render::seq::keyboard_flags_pop(s);
  out_.write_back(s);
}

}  // namespace kalip::posix
