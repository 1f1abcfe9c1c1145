// The bytes that show each code page 857 glyph in the terminal's character
// set. Where the set lacks a glyph: box and rule characters come from the
// terminal's line-drawing set (double lines as single ones), letters as
// the plain Latin letter, other symbols as the nearest ASCII character.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/render/cells.h"
#include "terminal/render/renderer.h"

namespace kalip::render {

class GlyphTable {
 public:
  explicit GlyphTable(const TermCaps& caps);

  const std::string& bytes(std::uint8_t code) const { return bytes_[code]; }
  // The first code that shows the same: cells are compared by it.
  std::uint8_t canon(std::uint8_t code) const { return canon_[code]; }
  // Shows nothing but its background.
  bool blank(std::uint8_t code) const { return blank_[code]; }
  // Some glyph comes from the line-drawing set.
  bool uses_line_drawing() const { return uses_line_drawing_; }

  // The bytes of `code` can be written while G0 holds `g0`, with no switch.
  bool writes_as_is(std::uint8_t code, G0 g0) const {
    return needs_[code] == G0::Unknown || needs_[code] == g0;
  }
  // Appends the bytes of `code`, switching G0 first where they need it.
  void write(std::uint8_t code, G0& g0, std::string& out) const;

 private:
  std::array<std::string, 256> bytes_;
  std::array<G0, 256> needs_{};  // Unknown: shown the same either way
  std::array<std::uint8_t, 256> canon_{};
  std::array<bool, 256> blank_{};
  bool uses_line_drawing_ = false;
};

}  // namespace kalip::render
