/*
 * Turns the sixteen palette entries into what the terminal is sent. The constructor expands each
 * entry to RGB, picks a shade the colour mode can show and stores it beside its SGR parameters,
 * which param() finds again by that shade. On the Linux console the shade is just an ANSI index
 * without parameters, and console_palette() gives that index its RGB, so both need the same
 * palette.
 */
#include "terminal/render/colour_map.h"

#include "terminal/render/sequences.h"

namespace kalip::render {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55 in the same order. Value 20
// has bits 2 and 4 set: red 0xAA, green 0x55, a brown.
Rgb ega_rgb(std::uint8_t v) {
  auto ch = [v](int two_thirds, int one_third) {
    return ((v >> two_thirds) & 1) * 0xAA + ((v >> one_third) & 1) * 0x55;
  };
  return {ch(2, 5), ch(1, 4), ch(0, 3)};
}

std::int32_t pack(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

int dist2(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The 16 ANSI colours in ANSI order, as the PC showed them.
constexpr std::array<Rgb, 16> kAnsiRgb = {{{0, 0, 0},
                                           {0xAA, 0, 0},
                                           {0, 0xAA, 0},
                                           {0xAA, 0x55, 0},
                                           {0, 0, 0xAA},
                                           {0xAA, 0, 0xAA},
                                           {0, 0xAA, 0xAA},
                                           {0xAA, 0xAA, 0xAA},
                                           {0x55, 0x55, 0x55},
                                           {0xFF, 0x55, 0x55},
                                           {0x55, 0xFF, 0x55},
                                           {0xFF, 0xFF, 0x55},
                                           {0x55, 0x55, 0xFF},
                                           {0xFF, 0x55, 0xFF},
                                           {0x55, 0xFF, 0xFF},
                                           {0xFF, 0xFF, 0xFF}}};

// Ties go to the brighter colour, so a dark colour that is not black (the
// dark blue of value 8) does not fall to black.
std::int32_t nearest_ansi(Rgb c) {
  int best = 0, best_d = 1 << 30, best_sum = -1;
  for (int i = 0; i < 16; ++i) {
    int d = dist2(c, kAnsiRgb[i]);
    int sum = kAnsiRgb[i].r + kAnsiRgb[i].g + kAnsiRgb[i].b;
    // Value 8 is (0, 0, 0x55), at distance 7225 from both black and (0, 0, 0xAA); the larger sum,
    // 170 against 0, picks index 4.
    if (d < best_d || (d == best_d && sum > best_sum)) best = i, best_d = d, best_sum = sum;
  }
  return best;
}

// The colour cube and grey ramp of the 256-colour palette; the first 16
// entries are left out, their RGB depends on the terminal's settings.
std::int32_t nearest_256(Rgb c) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  int best = 16, best_d = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    Rgb e;
    if (i < 232) {
      int k = i - 16;
      e = {kLevel[k / 36], kLevel[(k / 6) % 6], kLevel[k % 6]};
    } else {
      int g = 8 + 10 * (i - 232);
      e = {g, g, g};
    }
    int d = dist2(c, e);
    // The lowest index wins a tie. (0xAA, 0, 0) lands on cube entry 124, whose red is 175; grey
    // 0xAA lands on ramp entry 248, level 168, which is nearer than the cube's 175.
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

// Colour numbers count blue as bit 0, ANSI indexes count red: swap the two.
int ansi_of(int colour) { return (colour & 0xA) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

void rgb_param(std::string& p, const char* prefix, Rgb c) {
  p = prefix;
  seq::number(p, c.r);
  p += ';';
  seq::number(p, c.g);
  p += ';';
  seq::number(p, c.b);
}

}  // namespace

ColourMap::ColourMap(const TermCaps& caps, const Palette& palette) {
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = ega_rgb(palette[c]);
    std::int32_t s = 0;
    std::string& f = fg_[c];
    std::string& b = bg_[c];
    if (caps.linux_console) {
      s = ansi_of(c);
    } else {
      switch (caps.colour) {
        case TermCaps::Colour::Ansi16:
          s = nearest_ansi(rgb);
          // Bright colours have their own SGR range: index 12 gives 94 as foreground and 104 as
          // background.
          seq::number(f, s < 8 ? 30 + s : 90 + s - 8);
          seq::number(b, s < 8 ? 40 + s : 100 + s - 8);
          break;
        case TermCaps::Colour::Indexed256:
          s = nearest_256(rgb);
          f = "38;5;";
          seq::number(f, s);
          b = "48;5;";
          seq::number(b, s);
          break;
        case TermCaps::Colour::TrueColour:
          s = pack(rgb);
          rgb_param(f, "38;2;", rgb);
          rgb_param(b, "48;2;", rgb);
          break;
      }
    }
    shade_[c] = s;
  }
}

// Colour numbers that share a shade also share its parameters, so the first match will do. Shades
// are not negative, so the state values such as kDefault get the empty string.
const std::string& ColourMap::param(std::int32_t value, bool background) const {
  for (int c = 0; c < 16; ++c)
    if (shade_[c] == value) return background ? bg_[c] : fg_[c];
  static const std::string none;
  return none;
}

void console_palette(const Palette& palette, std::array<std::int32_t, 16>& known, std::string& out) {
  for (int a = 0; a < 16; ++a) {
    // The swap of red and blue is its own inverse, so ansi_of() also leads from an ANSI index back
    // to the colour number: 4 to 1, 3 to 6.
    std::int32_t rgb = pack(ega_rgb(palette[ansi_of(a)]));
    if (known[a] == rgb) continue;
    seq::console_palette_entry(out, a, rgb);
    known[a] = rgb;
  }
}

}  // namespace kalip::render
