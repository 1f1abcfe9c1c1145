// What the back end sends to take the terminal over, each undone by the
// bytes that give it back: on every way out and around a stop.
#pragma once

#include "terminal/posix/output.h"
#include "terminal/render/renderer.h"

namespace kalip::posix {

// The renderer's start sequences (alternate screen, cursor, wrap, pen),
// with mouse tracking turned off: an earlier program may have left it on,
// and it would send a report for every click. It is left off at the end.
class ScreenHold {
 public:
  ScreenHold(Renderer& renderer, Output& out) : renderer_(renderer), out_(out) {}
  ~ScreenHold() { release(); }
  ScreenHold(const ScreenHold&) = delete;
  ScreenHold& operator=(const ScreenHold&) = delete;

  void take();     // the next frame repaints in full
  void release();  // no-op when not held

 private:
  Renderer& renderer_;
  Output& out_;
  bool held_ = false;
};

// The keyboard protocol's flags, pushed on the terminal's stack of them.
class KeyboardProtocol {
 public:
  // Flags 1|2|8|16: disambiguated keys, press and release events, every
  // key as a sequence, and the text it gives.
  static constexpr int kFlags = 27;

  explicit KeyboardProtocol(Output& out) : out_(out) {}
  ~KeyboardProtocol() { pop(); }
  KeyboardProtocol(const KeyboardProtocol&) = delete;
  KeyboardProtocol& operator=(const KeyboardProtocol&) = delete;

  void enable();  // the terminal speaks it: push, and again after a stop
  void push();    // when enabled and not pushed
  void pop();     // when pushed
  bool pushed() const { return pushed_; }

 private:
  Output& out_;
  bool enabled_ = false;
  bool pushed_ = false;
};

}  // namespace kalip::posix
