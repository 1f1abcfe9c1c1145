// Code page 857, the Turkish OEM character set, which every text of the
// program is held in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalip::cp857 {

// The glyph a cell shows for a code. Every code has a printable glyph: the
// codes below 32 and 127 show the PC graphics characters, code 0 a blank, and
// the three codes the code page leaves undefined a replacement mark. Nothing
// returned here is a control character.
char32_t glyph(std::uint8_t code);

// The code for a Unicode character, or -1 when the code page lacks it.
// Only the printable half (32..255) is searched, so control characters
// typed on a keyboard never map onto the graphics glyphs of codes 1..31.
int from_unicode(char32_t u);

// Decodes one UTF-8 character at p (n > 0 bytes): its length, 0 when the
// input ends inside it, -1 when the first byte starts no valid character
// (overlong forms, surrogates and code points past U+10FFFF included).
int decode_utf8(const std::uint8_t* p, std::size_t n, char32_t& cp);

// Converts UTF-8 source text (the literals of the screens) to code page 857.
// ASCII, control characters included, stays as it is; a character the
// code page lacks, or a byte that starts none, becomes '?'.
std::string text(std::string_view utf8);

// Converts code page 857 text to UTF-8 through the glyphs above.
std::string to_utf8(std::string_view cp857);

// Appends the UTF-8 form of one character.
void append_utf8(std::string& out, char32_t u);

}  // namespace kalip::cp857
