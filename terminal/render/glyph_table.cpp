#include "terminal/render/glyph_table.h"

#include <string_view>

#include "terminal/model/cp857.h"
#include "terminal/render/sequences.h"

namespace kalip::render {
namespace {

// Per code, where the terminal's set lacks the glyph: the DEC special
// graphics character that draws it (blank for none), and the nearest
// ASCII character.
// clang-format off
constexpr std::string_view kLineDrawing =
    "                                "   // 0x00: PC graphics
    "                                "   // 0x20: ASCII
    "                                "
    "                                "
    "                                "   // 0x80: letters
    "                aaaxu    uxkj  k"   // 0xB0: ░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐
    "mvwtqn  mlvwtqn          jl     "   // 0xC0: └┴┬├─┼ãÃ╚╔╩╦╠═╬¤, 0xD9: ┘┌
    "                                ";
constexpr std::string_view kAscii =
    " oo*****#o#mfdd*><|!PS-|^v><L-^v"   // 0x00: ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"   // 0x7F: ⌂
    "CueaaaaceeeiiiAAEaAooouuIOUoLOSs"   // 0x80: ÇüéâäàåçêëèïîıÄÅÉæÆôöòûùİÖÜø£ØŞş
    "aiounNGg?R-%%!<>###|+AAAC+|++cY+"   // 0xA0: áíóúñÑĞğ¿®¬½¼¡«» ░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐
    "++++-+aA+++++=+*oaEEE?III++#_|I-"   // 0xC0: └┴┬├─┼ãÃ╚╔╩╦╠═╬¤ ºªÊËÈ?ÍÎÏ┘┌█▄¦Ì▀
    "OsOOoOu?xUUUiy-'-+?%PS/,o\".132# "; // 0xE0: ÓßÔÒõÕµ?×ÚÛÙìÿ¯´ -±?¾¶§÷¸°¨·¹³²■
// clang-format on
static_assert(kLineDrawing.size() == 256 && kAscii.size() == 256);

bool clean_bytes(std::string_view s) {
  for (char ch : s) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return !s.empty();
}

// The bytes in the terminal's own set; empty where it lacks the glyph.
std::string native(const TermCaps& caps, std::uint8_t code) {
  char32_t g = cp857::glyph(code);
  std::string b;
  switch (caps.charset) {
    case TermCaps::Charset::Utf8:
      cp857::append_utf8(b, g);
      break;
    case TermCaps::Charset::Cp857:
      if (code >= 32 && code != 127)
        b.assign(1, static_cast<char>(code));
      else if (int c = cp857::from_unicode(g); c >= 0)
        b.assign(1, static_cast<char>(c));  // the glyph has a printable code too
      break;
    case TermCaps::Charset::Other:
      if (caps.encoder)
        b = caps.encoder->encode(g);
      else if (g >= 0x20 && g < 0x7F)
        b.assign(1, static_cast<char>(g));
      break;
  }
  return clean_bytes(b) ? b : std::string();
}

// Bytes that the line-drawing set would change: ASCII 0x5F..0x7E, and
// "+,-.0", which the Linux console and tmux draw as arrows and a block.
bool graphics_sensitive(std::string_view b) {
  for (char ch : b)
    if ((ch >= 0x5F && ch <= 0x7E) || (ch >= '+' && ch <= '.') || ch == '0') return true;
  return false;
}

}  // namespace

GlyphTable::GlyphTable(const TermCaps& caps) {
  for (int code = 0; code < 256; ++code) {
    auto u8 = static_cast<std::uint8_t>(code);
    std::string b = code == 0 ? std::string(" ") : native(caps, u8);
    G0 needs = G0::Unknown;
    if (!b.empty()) {
      if (caps.charset != TermCaps::Charset::Utf8 && graphics_sensitive(b)) needs = G0::Ascii;
    } else if (kLineDrawing[code] != ' ') {
      b.assign(1, kLineDrawing[code]);
      needs = G0::LineDrawing;
      uses_line_drawing_ = true;
    } else {
      b.assign(1, kAscii[code]);
      if (graphics_sensitive(b)) needs = G0::Ascii;
    }
    bytes_[code] = b;
    needs_[code] = needs;
    blank_[code] = b == " ";
    canon_[code] = u8;
    for (int k = 0; k < code; ++k)
      if (bytes_[k] == b && needs_[k] == needs) {
        canon_[code] = static_cast<std::uint8_t>(k);
        break;
      }
  }
  canon_[0] = canon_[32] = 32;
  if (!uses_line_drawing_) needs_.fill(G0::Unknown);
}

void GlyphTable::write(std::uint8_t code, G0& g0, std::string& out) const {
  if (!writes_as_is(code, g0)) {
    if (needs_[code] == G0::LineDrawing)
      seq::line_drawing_on(out);
    else
      seq::line_drawing_off(out);
    g0 = needs_[code];
  }
  out += bytes_[code];
}

}  // namespace kalip::render
