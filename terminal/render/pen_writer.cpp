/*
 * Compares the pen the terminal holds with the one a cell needs and gathers the differences into
 * one SGR sequence, or none. The pen record changes along with the bytes, so a caller that keeps
 * the state must also send them.
 */
#include "terminal/render/pen_writer.h"

#include <string_view>

#include "terminal/render/sequences.h"

namespace kalip::render {
namespace {

void add(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

void add(std::string& params, int n) {
  if (!params.empty()) params += ';';
  seq::number(params, n);
}

}  // namespace

void PenWriter::set_foreground(Pen& p, std::int32_t fg, std::string& params) const {
  if (caps_.linux_console) {
    // Bold first: some terminals pick the bright colour when the colour is
    // set, not when it is shown.
    bool bright = fg >= 8;
    if (bright != p.bold) add(params, bright ? "1" : "22");
    // The colour is sent again when only bold changed: from 4 to 12 gives 1;34. A negative p.fg is
    // tested apart, since its low bits could match a colour, as -1 & 7 is 7.
    if (p.fg < 0 || (p.fg & 7) != (fg & 7) || bright != p.bold) add(params, 30 + (fg & 7));
    p.bold = bright;
  } else {
    add(params, colours_.param(fg, false));
  }
  p.fg = fg;
}

void PenWriter::set(State& t, const Shown& s, std::string& out) const {
  std::string params;
  Pen& p = t.pen;
  if (!p.known) {
    add(params, "0");
    p = Pen{true, kDefault, kDefault, false, false};
  }
  if (s.fg != kNoFg && s.fg != p.fg) set_foreground(p, s.fg, params);
  if (s.bg != p.bg) {
    if (s.bg == kDefault)
      add(params, "49");  // the terminal's own, beside the area
    else if (caps_.linux_console)
      add(params, 40 + (s.bg & 7));
    else
      add(params, colours_.param(s.bg, true));
    p.bg = s.bg;
  }
  if (s.fg != kNoFg && s.blink != p.blink) {
    add(params, s.blink ? "5" : "25");
    p.blink = s.blink;
  }
  // With no parameters SGR would reset the whole pen.
  if (!params.empty()) seq::sgr(out, params);
}

}  // namespace kalip::render
