/*
 * Translates between code page 857 and Unicode through one 256-entry table, indexed by code for
 * display and searched by value for input. Converting text to the code page decodes one UTF-8
 * character at a time and looks it up; the other direction takes each byte's glyph and encodes it.
 * The two are not inverses for control codes: they pass unchanged into the code page but leave it
 * as graphics glyphs. Nothing here keeps state between calls, so a caller with split input must
 * present the cut character again from its first byte.
 */
#include "terminal/model/cp857.h"

#include <array>

namespace kalip::cp857 {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00: code 0 is a blank cell; the rest are the PC graphics glyphs.
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20..0x7E: ASCII; 0x7F the house glyph.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u0131', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u0130', U'\u00D6', U'\u00DC', U'\u00F8', U'\u00A3', U'\u00D8', U'\u015E', U'\u015F',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u011E', U'\u011F',
    U'\u00BF', U'\u00AE', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u00C1', U'\u00C2', U'\u00C0',
    U'\u00A9', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u00A2', U'\u00A5', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u00E3', U'\u00C3',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u00A4',
    // 0xD0 (0xD5 is not assigned)
    U'\u00BA', U'\u00AA', U'\u00CA', U'\u00CB', U'\u00C8', U'\uFFFD', U'\u00CD', U'\u00CE',
    U'\u00CF', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u00A6', U'\u00CC', U'\u2580',
    // 0xE0 (0xE7 is not assigned)
    U'\u00D3', U'\u00DF', U'\u00D4', U'\u00D2', U'\u00F5', U'\u00D5', U'\u00B5', U'\uFFFD',
    U'\u00D7', U'\u00DA', U'\u00DB', U'\u00D9', U'\u00EC', U'\u00FF', U'\u00AF', U'\u00B4',
    // 0xF0 (0xF2 is not assigned)
    U'\u00AD', U'\u00B1', U'\uFFFD', U'\u00BE', U'\u00B6', U'\u00A7', U'\u00F7', U'\u00B8',
    U'\u00B0', U'\u00A8', U'\u00B7', U'\u00B9', U'\u00B3', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

}  // namespace

char32_t glyph(std::uint8_t code) { return kGlyphs[code]; }

int from_unicode(char32_t u) {
  // 127 is left out, so neither DEL nor U+2302, the glyph shown for code 127, gives a code.
  if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
  // The unassigned codes hold U+FFFD in the table, so without this test a replacement character
  // would be found at 0xD5.
  if (u < 0x80 || u == 0xFFFD) return -1;
  // Starting at 0x80 also settles the glyphs that stand twice in the table: U+00A7 gives 0xF5, not
  // the control code 0x15.
  for (int c = 0x80; c < 256; ++c)
    if (kGlyphs[c] == u) return c;
  return -1;
}

// The lead byte carries the length and the top bits, each later byte six more. U+011F takes two
// bytes: 0x11F >> 6 is 4, giving C4, and the low six bits 1F give 9F.
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The lead byte sets the length and the first bits of `cp`, which is written before the rest is
// checked; its value counts only when the result is positive.
int decode_utf8(const std::uint8_t* p, std::size_t n, char32_t& cp) {
  const std::uint8_t b = p[0];
  int len = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b < 0xC2) {
    return -1;  // continuation byte or overlong lead
  } else if (b < 0xE0) {
    len = 2, cp = b & 0x1Fu;
  } else if (b < 0xF0) {
    len = 3, cp = b & 0x0Fu;
  } else if (b < 0xF5) {
    len = 4, cp = b & 0x07u;
  } else {
    return -1;
  }
  for (int i = 1; i < len; ++i) {
    // Tested byte by byte, not up front, so that a sequence already broken is refused at once: E2
    // 41 gives -1 although a third byte is absent, while E2 82 alone gives 0.
    if (static_cast<std::size_t>(i) >= n) return 0;
    const std::uint8_t c = p[i];
    if ((c & 0xC0) != 0x80) return -1;
    if (i == 1) {
      // Overlong forms, surrogates and code points past U+10FFFF.
      if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0) ||
          (b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))
        return -1;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return len;
}

std::string text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    const int len = decode_utf8(p + i, utf8.size() - i, u);
    if (len <= 0) {
      out += '?';
      // A broken byte is skipped alone and decoding resumes at the next one; a character cut off
      // at the end takes the whole tail, so it gives a single '?'.
      i += len < 0 ? 1 : utf8.size() - i;
      continue;
    }
    i += static_cast<std::size_t>(len);
    // ASCII goes around from_unicode, which would refuse line feeds and other control characters.
    const int c = u < 0x80 ? static_cast<int>(u) : from_unicode(u);
    out += static_cast<char>(c < 0 ? '?' : c);
  }
  return out;
}

std::string to_utf8(std::string_view cp) {
  std::string out;
  out.reserve(cp.size() * 2);
  // The cast keeps codes from 0x80 up from becoming negative where char is signed. A line feed,
  // code 10, comes out as U+25D9.
  for (char c : cp) append_utf8(out, glyph(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace kalip::cp857
