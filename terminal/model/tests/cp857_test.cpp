#include "terminal/model/cp857.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <string>

namespace kalip {
namespace {

// The system's own converter is the published code page to compare with.
#ifdef _WIN32
std::string system_conversion(unsigned char code) {
  const char in[1] = {static_cast<char>(code)};
  wchar_t w[4];
  // The flag makes an unassigned byte fail instead of turning into a substitute character. The
  // length of 1 is given because the input has no terminator.
  const int n = MultiByteToWideChar(857, MB_ERR_INVALID_CHARS, in, 1, w, 4);
  if (n <= 0) return GetLastError() == ERROR_INVALID_PARAMETER ? "<none>" : "<undefined>";
  char out[8] = {};
  const int m = WideCharToMultiByte(CP_UTF8, 0, w, n, out, sizeof out, nullptr, nullptr);
  return std::string(out, static_cast<std::size_t>(m));
}
#else
std::string system_conversion(unsigned char code) {
  iconv_t cd = iconv_open("UTF-8", "IBM857");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<none>";
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  std::size_t il = 1, ol = sizeof out;
  std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  // Closed before the result is looked at, so the failing path releases the descriptor too.
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "<undefined>";
  // iconv moves op past what it wrote, so the distance from out is the length.
  return std::string(out, static_cast<std::size_t>(op - out));
}
#endif

std::string glyph_utf8(int code) {
  std::string s;
  cp857::append_utf8(s, cp857::glyph(static_cast<std::uint8_t>(code)));
  return s;
}

TEST(Cp857Test, UpperHalfAndAsciiMatchThePublishedCodePage) {
  if (system_conversion('A') == "<none>") GTEST_SKIP() << "no IBM857 converter";
  // Starts at 32 because the lower codes show graphics here, while a converter gives control
  // characters for them.
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;  // shown as the house glyph
    std::string expected = system_conversion(static_cast<unsigned char>(code));
    if (expected == "<undefined>") {
      // A code the published page leaves empty must show the replacement character.
      EXPECT_EQ(cp857::glyph(static_cast<std::uint8_t>(code)), U'\uFFFD') << code;
      continue;
    }
    EXPECT_EQ(glyph_utf8(code), expected) << "code " << code;
  }
}

TEST(Cp857Test, LowCodesShowGraphicsAndCodeZeroIsBlank) {
  EXPECT_EQ(cp857::glyph(0), U' ');
  EXPECT_EQ(cp857::glyph(1), U'\u263A');
  EXPECT_EQ(cp857::glyph(6), U'\u2660');
  EXPECT_EQ(cp857::glyph(8), U'\u25D8');
  EXPECT_EQ(cp857::glyph(14), U'\u266B');
  EXPECT_EQ(cp857::glyph(27), U'\u2190');
  // No code shows as a control character.
  for (int code = 0; code < 256; ++code) {
    char32_t g = cp857::glyph(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << code;
  }
}

TEST(Cp857Test, TurkishTextsConvertBothWays) {
  const std::string turkish = "ÇĞİÖŞÜçğıöşü═║╔╗╚╝╠╣╦╩╬";
  std::string cp = cp857::text(turkish);
  // 12 letters and 11 box characters, each two or three bytes in UTF-8, must become one byte each.
  EXPECT_EQ(cp.size(), 23u);
  EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0x80);  // Ç
  EXPECT_EQ(static_cast<unsigned char>(cp[2]), 0x98);  // İ
  EXPECT_EQ(static_cast<unsigned char>(cp[8]), 0x8D);  // ı
  EXPECT_EQ(static_cast<unsigned char>(cp[12]), 0xCD); // ═
  EXPECT_EQ(cp857::to_utf8(cp), turkish);
  EXPECT_EQ(cp857::text("€"), "?");
  // The lookup is one way for these: glyph(1) gives this character, but the character does not
  // give 1 back.
  EXPECT_EQ(cp857::from_unicode(U'\u263A'), -1);  // graphics are never typed
  EXPECT_EQ(cp857::from_unicode(U'ş'), 0x9F);
}

TEST(Cp857Test, BrokenUtf8InTextsBecomesQuestionMarks) {
  // The literal is split because b is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(cp857::text("a\xFF" "b"), "a?b");
  EXPECT_EQ(cp857::text("\xC0\xAF"), "??");  // an overlong "/"
  // Two bytes of an unfinished sequence give a single mark, whereas the surrogate below gives one
  // for each of its three bytes.
  EXPECT_EQ(cp857::text("x\xE2\x82"), "x?");  // cut off at the end
  EXPECT_EQ(cp857::text("\xED\xA0\x80" "y"), "???y");  // a surrogate
}

}  // namespace
}  // namespace kalip
