/*
 * Works out from the environment what the terminal can show: its colour depth, whether its cursor
 * style can be set, and its character set. TERM and COLORTERM settle the first two, the locale's
 * code set the third. A code set other than UTF-8 or 857 gets an iconv encoder, held by the
 * returned capabilities, that turns one glyph at a time into bytes.
 */
#include "terminal/posix/environment.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "terminal/model/cp857.h"

namespace kalip::posix {
namespace {

std::string upper_alnum(std::string_view s) {
  std::string r;
  for (char ch : s)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      r += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return r;
}

class IconvEncoder : public GlyphEncoder {
 public:
  explicit IconvEncoder(iconv_t cd) : cd_(cd) {}
  ~IconvEncoder() override { iconv_close(cd_); }
  IconvEncoder(const IconvEncoder&) = delete;
  IconvEncoder& operator=(const IconvEncoder&) = delete;

  std::string encode(char32_t glyph) const override {
    std::string utf8;
    cp857::append_utf8(utf8, glyph);
    // Back to the initial shift state, in case an earlier call failed halfway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* in = utf8.data();
    std::size_t in_left = utf8.size();
    char* out = buf;
    std::size_t out_left = sizeof buf;
    // The second call appends whatever returns the set to its initial state, so each glyph's bytes
    // stand alone. A failure, or a result over 16 bytes, gives an empty string.
    if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0 ||
        iconv(cd_, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1))
      return {};
    return std::string(buf, static_cast<std::size_t>(out - buf));
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::shared_ptr<const GlyphEncoder> iconv_encoder(const std::string& codeset) {
  iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::make_shared<IconvEncoder>(cd);
}

TermCaps caps_from_environment() {
  using Colour = TermCaps::Colour;
  using Charset = TermCaps::Charset;
  TermCaps caps;
  const char* term_env = std::getenv("TERM");
  const char* colorterm_env = std::getenv("COLORTERM");
  std::string_view term = term_env ? term_env : "";
  std::string_view colorterm = colorterm_env ? colorterm_env : "";

  // Tested first, so COLORTERM has no say on the Linux console.
  caps.linux_console = term == "linux" || term.starts_with("linux-");
  if (caps.linux_console) {
    caps.colour = Colour::Ansi16;  // exact colours come from its palette
  } else if (colorterm == "truecolor" || colorterm == "24bit") {
    caps.colour = Colour::TrueColour;
  } else if (term.find("256color") != std::string_view::npos) {
    caps.colour = Colour::Indexed256;
  } else {
    caps.colour = Colour::Ansi16;
  }
  caps.cursor_style = !(term.empty() || term == "dumb" || term.starts_with("vt") ||
                        term == "ansi" || term.starts_with("cons"));

  // The code set of the user's locale, without touching the program's own.
  std::string codeset;
  if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    // Copied before freelocale, since the returned string may go with the locale.
    codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
  } else {
    codeset = nl_langinfo(CODESET);
  }
  // Spellings meet here: "utf-8" and "UTF8" both become UTF8.
  std::string key = upper_alnum(codeset);
  if (key == "UTF8") {
    caps.charset = Charset::Utf8;
  } else if (key == "IBM857" || key == "CP857" || key == "857") {
    caps.charset = Charset::Cp857;
  } else {
    caps.charset = Charset::Other;
    // iconv gets the name as the locale spells it; the encoder stays null if it cannot be opened.
    caps.encoder = iconv_encoder(codeset);
  }
  return caps;
}

}  // namespace kalip::posix
