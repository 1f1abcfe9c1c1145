// The bytes that show each code page 857 glyph in the terminal's character
// set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/renderer.h"

namespace kalip::render {

class GlyphTable {
 public:
  explicit GlyphTable(const TermCaps& caps);

  const std::string& bytes(std::uint8_t code) const { return bytes_[code]; }
  // The first code that shows the same glyph: cells are compared by it.
  std::uint8_t canon(std::uint8_t code) const { return canon_[code]; }
  // Shows nothing but its background.
  bool blank(std::uint8_t code) const { return blank_[code]; }

 private:
  std::array<std::string, 256> bytes_;
  std::array<std::uint8_t, 256> canon_{};
  std::array<bool, 256> blank_{};
};

}  // namespace kalip::render
