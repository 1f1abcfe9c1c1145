#include "terminal/render/glyph_table.h"

#include <iconv.h>

#include <string_view>

#include "terminal/cp857.h"

namespace kalip::render {
namespace {

bool clean_bytes(std::string_view s) {
  for (char ch : s) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return !s.empty();
}

}  // namespace

GlyphTable::GlyphTable(const TermCaps& caps) {
  for (int code = 0; code < 256; ++code) {
    auto u8 = static_cast<std::uint8_t>(code);
    char32_t g = cp857::glyph(u8);
    blank_[code] = g == U' ';
    canon_[code] = u8;
    for (int k = 0; k < code; ++k)
      if (cp857::glyph(static_cast<std::uint8_t>(k)) == g) {
        canon_[code] = static_cast<std::uint8_t>(k);
        break;
      }
  }
  canon_[0] = 32;
  canon_[32] = 32;

  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  if (caps.charset == TermCaps::Charset::Other) cd = iconv_open(caps.charset_name.c_str(), "UTF-8");
  for (int code = 0; code < 256; ++code) {
    auto u8 = static_cast<std::uint8_t>(code);
    char32_t g = cp857::glyph(u8);
    std::string utf8;
    cp857::append_utf8(utf8, g);
    std::string b;
    switch (caps.charset) {
      case TermCaps::Charset::Utf8:
        b = utf8;
        break;
      case TermCaps::Charset::Cp857:
        if (code >= 32 && code != 127) {
          b = std::string(1, static_cast<char>(u8));
        } else if (g == U' ') {
          b = " ";
        } else if (int c = cp857::from_unicode(g); c >= 0) {
          b = std::string(1, static_cast<char>(c));  // the glyph has a printable code too
        }
        break;
      case TermCaps::Charset::Other:
        if (cd != reinterpret_cast<iconv_t>(-1)) {
          iconv(cd, nullptr, nullptr, nullptr, nullptr);
          char outbuf[16];
          char* in = utf8.data();
          std::size_t in_left = utf8.size();
          char* outp = outbuf;
          std::size_t out_left = sizeof outbuf;
          if (iconv(cd, &in, &in_left, &outp, &out_left) != static_cast<std::size_t>(-1) &&
              in_left == 0 &&
              iconv(cd, nullptr, nullptr, &outp, &out_left) != static_cast<std::size_t>(-1))
            b.assign(outbuf, static_cast<std::size_t>(outp - outbuf));
        } else if (g >= 0x20 && g < 0x7F) {
          b = std::string(1, static_cast<char>(g));
        }
        break;
    }
    bytes_[code] = clean_bytes(b) ? b : "?";
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
}

}  // namespace kalip::render
