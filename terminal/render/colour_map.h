// The colours of one frame: each colour number of the screen's palette as
// the terminal is asked for it, and the SGR parameters that ask for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/render/renderer.h"
#include "terminal/model/screen.h"

namespace kalip::render {

class ColourMap {
 public:
  ColourMap(const TermCaps& caps, const Palette& palette);

  // The terminal colour of a colour number.
  std::int32_t shade(int colour) const { return shade_[colour]; }
  // The SGR parameters of a colour value, found back from the colour
  // number that gave it; empty for the Linux console, which the pen
  // writes itself.
  const std::string& param(std::int32_t value, bool background) const;

 private:
  std::array<std::int32_t, 16> shade_{};
  std::array<std::string, 16> fg_, bg_;
};

// The Linux console's own palette sequences for the entries that differ
// from `known` (-1 unknown), which is brought up to date.
void console_palette(const Palette& palette, std::array<std::int32_t, 16>& known, std::string& out);

}  // namespace kalip::render
