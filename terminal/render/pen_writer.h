// Sets the terminal's pen (SGR) from what it is to what a cell needs, with
// the fewest parameters.
#pragma once

#include <string>

#include "terminal/render/cells.h"
#include "terminal/render/colour_map.h"
#include "terminal/render/renderer.h"

namespace kalip::render {

class PenWriter {
 public:
  PenWriter(const TermCaps& caps, const ColourMap& colours) : caps_(caps), colours_(colours) {}

  // The pen writes `s` right as it is.
  static bool shows(const Pen& p, const Shown& s) {
    if (!p.known || p.bg != s.bg) return false;
    return s.fg == kNoFg || (p.fg == s.fg && p.blink == s.blink);
  }

  // Sets the pen so that `s` is written right; a blank keeps the pen's
  // foreground and blinking.
  void set(State& t, const Shown& s, std::string& out) const;
  void set_background(State& t, std::int32_t bg, std::string& out) const {
    set(t, blank_in(bg), out);
  }

 private:
  void set_foreground(Pen& p, std::int32_t fg, std::string& params) const;

  const TermCaps& caps_;
  const ColourMap& colours_;
};

}  // namespace kalip::render
