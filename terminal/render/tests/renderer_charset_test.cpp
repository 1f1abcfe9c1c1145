// The renderer in each character set a terminal may decode: the bytes of
// single glyphs, and the main menu as a terminal of that set shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "terminal/model/cp857.h"
#include "terminal/model/screen.h"
#include "terminal/posix/environment.h"
#include "terminal/render/renderer.h"
#include "terminal/render/tests/vt.h"

namespace kalip {
namespace {

// A set other than UTF-8 and IBM857 is converted by the POSIX back end's
// encoder, as in the program.
TermCaps caps_in(TermCaps::Charset charset, const std::string& name = {}) {
  TermCaps c;
  c.colour = TermCaps::Colour::Ansi16;
  c.charset = charset;
  if (charset == TermCaps::Charset::Other) c.encoder = posix::iconv_encoder(name);
  return c;
}

const TermCaps kUtf8 = caps_in(TermCaps::Charset::Utf8);
const TermCaps kCp857 = caps_in(TermCaps::Charset::Cp857);
const TermCaps kLatin5 = caps_in(TermCaps::Charset::Other, "ISO-8859-9");
const TermCaps kLatin1 = caps_in(TermCaps::Charset::Other, "ISO-8859-1");
const TermCaps kAscii = caps_in(TermCaps::Charset::Other, "ANSI_X3.4-1968");
// A static build has no converter modules: iconv opens nothing.
const TermCaps kNoConverter = caps_in(TermCaps::Charset::Other, "NO-SUCH-CODE-SET");

std::string name_of(const TermCaps* caps) {
  const std::pair<const TermCaps*, const char*> names[] = {
      {&kUtf8, "UTF-8"},       {&kCp857, "IBM857"},         {&kLatin5, "ISO-8859-9"},
      {&kLatin1, "ISO-8859-1"}, {&kAscii, "ANSI_X3.4-1968"}, {&kNoConverter, "no converter"}};
  for (const auto& [c, name] : names)
    if (c == caps) return name;
  return "another set";
}

// The bytes of one glyph: a blank screen, then one cell; what follows the
// last colour sequence is the glyph.
std::string glyph_bytes(const TermCaps& caps, std::uint8_t code) {
  Renderer r(caps);
  Screen s;
  s.clear();
  std::string out;
  r.enter(out);
  r.frame(s, out);
  s.at(1, 1).code = code;
  out.clear();
  r.frame(s, out);
  EXPECT_TRUE(clean(out));
  return out.substr(out.rfind('m') + 1);
}

TEST(RendererCharset, GlyphBytesInEachSet) {
  struct Case {
    const TermCaps* caps;
    std::uint8_t code;
    std::string bytes;
  };
  const Case cases[] = {
      {&kUtf8, 0xC4, "\u2500"},
      {&kUtf8, 10, "\u25D9"},
      {&kCp857, 0x9F, "\x9F"},         // ş as it is
      {&kCp857, 0xC4, "\xC4"},         // ─
      {&kCp857, 20, "\xF4"},           // ¶ has a printable code too
      {&kCp857, 1, "o"},               // ☺ has none: the nearest ASCII
      {&kCp857, 127, "^"},             // ⌂
      {&kLatin5, 0x9F, "\xFE"},        // ş
      {&kLatin5, 0x8D, "\xFD"},        // ı
      {&kLatin5, 0x98, "\xDD"},        // İ
      {&kLatin5, 0xFD, "\xB2"},        // ²
      {&kLatin5, 0xC4, "\x1b(0q"},     // ─ from the line-drawing set
      {&kLatin5, 0xCD, "\x1b(0q"},     // ═ as a single line
      {&kLatin5, 0xBA, "\x1b(0x"},     // ║
      {&kLatin5, 0xC9, "\x1b(0l"},     // ╔
      {&kLatin5, 0xCE, "\x1b(0n"},     // ╬
      {&kLatin5, 0xB1, "\x1b(0a"},     // ▒
      {&kLatin5, 0xDB, "#"},           // █ has no line-drawing glyph
      {&kLatin5, 'A', "A"},
      {&kLatin1, 0x9A, "\xDC"},        // Ü is in the set
      {&kLatin1, 0x80, "\xC7"},        // Ç
      {&kLatin1, 0x9E, "S"},           // Ş is not
      {&kLatin1, 0xA7, "g"},           // ğ
      {&kLatin1, 0x8D, "i"},           // ı
      {&kAscii, 0x9E, "S"},            // Ş
      {&kAscii, 0x9F, "s"},
      {&kAscii, 0xA6, "G"},            // Ğ
      {&kAscii, 0xA7, "g"},
      {&kAscii, 0x98, "I"},            // İ
      {&kAscii, 0x8D, "i"},            // ı
      {&kAscii, 0x80, "C"},            // Ç
      {&kAscii, 0x87, "c"},
      {&kAscii, 0x99, "O"},            // Ö
      {&kAscii, 0x94, "o"},
      {&kAscii, 0x9A, "U"},            // Ü
      {&kAscii, 0x81, "u"},
      {&kAscii, 0xFD, "2"},            // ²
      {&kAscii, 0xE8, "x"},            // ×
      {&kAscii, 0xBB, "\x1b(0k"},      // ╗
      {&kNoConverter, 0x9E, "S"},
      {&kNoConverter, 0xBC, "\x1b(0j"},  // ╝
      {&kNoConverter, 'z', "z"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(glyph_bytes(*k.caps, k.code), k.bytes) << name_of(k.caps) << " " << int(k.code);
}

// No set shows "?" but for the glyphs that are question marks (and the
// three codes the code page leaves undefined), and no control byte gets out.
TEST(RendererCharset, NoQuestionMarksAndNoControlBytes) {
  Screen s;
  for (int code = 0; code < 256; ++code)
    s.at(1 + code / 80, 1 + code % 80).code = static_cast<std::uint8_t>(code);
  for (const TermCaps* caps : {&kUtf8, &kCp857, &kLatin5, &kLatin1, &kAscii, &kNoConverter}) {
    Renderer r(*caps);
    std::string out;
    r.frame(s, out);
    EXPECT_TRUE(clean(out)) << name_of(caps);
    for (int code = 0; code < 256; ++code) {
      char32_t g = cp857::glyph(static_cast<std::uint8_t>(code));
      if (g == U'?' || g == U'\u00BF' || g == U'\uFFFD') continue;
      EXPECT_NE(glyph_bytes(*caps, static_cast<std::uint8_t>(code)), "?")
          << name_of(caps) << " " << code;
    }
  }
}

// Rows of the main menu, its prompt and a line of small letters, from
// column 26.
constexpr std::string_view kMenuRows[] = {
    "╔═══╦═════════════════════╗",
    "║ 2 ║ BÜKME KALIPLARI     ║",
    "╠═══╬═════════════════════╣",
    "║ 6 ║ Ç I K I Ş           ║",
    "╚═══╩═════════════════════╝",
    "S E Ç İ M İ N İ Z  [ ]",
    "Şubat ğüöçı ² × mm",
};

Screen menu() {
  Screen s;
  s.set_palette(0, 8);
  s.set_colour(7);
  s.clear();
  for (int i = 0; i < 7; ++i) {
    s.move(4 + i, 26);
    s.print(cp857::text(kMenuRows[i]), false);
  }
  return s;
}

std::string row_utf8(const Vt& vt, int row, int width) {
  std::string t;
  for (char32_t g : vt.row_text(row, 26, 26 + width - 1)) cp857::append_utf8(t, g);
  return t;
}

// Line-drawing glyphs from the terminal's set: single lines.
constexpr std::string_view kSingleLines[] = {
    "┌───┬─────────────────────┐",
    "│ 2 │ BÜKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 6 │ Ç I K I Ş           │",
    "└───┴─────────────────────┘",
    "S E Ç İ M İ N İ Z  [ ]",
    "Şubat ğüöçı ² × mm",
};
// And plain Latin letters as well.
constexpr std::string_view kPlainLetters[] = {
    "┌───┬─────────────────────┐",
    "│ 2 │ BUKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 6 │ C I K I S           │",
    "└───┴─────────────────────┘",
    "S E C I M I N I Z  [ ]",
    "Subat guoci 2 x mm",
};

TEST(RendererCharset, MainMenuAsEachTerminalShowsIt) {
  struct Case {
    const char* name;
    TermCaps caps;
    const char* terminal_set;  // what the terminal decodes; "" UTF-8
    bool switch_to_utf8;       // the start-up probe found a UTF-8 terminal
    const std::string_view* rows;
  };
  const Case cases[] = {
      {"UTF-8 locale", kUtf8, "", false, kMenuRows},
      {"C locale, UTF-8 terminal", kAscii, "", true, kMenuRows},
      {"C locale, terminal without UTF-8", kAscii, "ANSI_X3.4-1968", false, kPlainLetters},
      {"ISO-8859-9", kLatin5, "ISO-8859-9", false, kSingleLines},
      {"IBM857", kCp857, "IBM857", false, kMenuRows},
      {"no converter", kNoConverter, "ANSI_X3.4-1968", false, kPlainLetters},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Vt vt(25, 80);
    vt.legacy = k.terminal_set;
    Renderer r(k.caps);
    std::string out;
    r.enter(out);
    r.frame(menu(), out);
    if (k.switch_to_utf8) {
      r.set_charset(TermCaps::Charset::Utf8);
      r.frame(menu(), out);
    }
    EXPECT_TRUE(clean(out));
    vt.feed(out);
    for (int i = 0; i < 7; ++i) {
      std::string want(k.rows[i]);
      EXPECT_EQ(row_utf8(vt, 4 + i, static_cast<int>(cp857::text(want).size())), want);
    }
    out.clear();
    r.leave(out);
    vt.feed(out);
    EXPECT_EQ(row_utf8(vt, 1, 1), " ");
  }
}

// The terminal's set is switched around the runs that need the
// line-drawing set only: letters that it does not change (the capitals,
// digits, blanks) stay in it, small letters never see it.
TEST(RendererCharset, LineDrawingIsSwitchedAroundRuns) {
  Renderer r(kAscii);
  std::string out;
  r.frame(menu(), out);
  int on = 0, off = 0;
  for (std::size_t i = out.find("\x1b("); i != std::string::npos; i = out.find("\x1b(", i + 1)) {
    (out[i + 2] == '0' ? on : off) += 1;
    if (out[i + 2] == '0') {
      EXPECT_NE(out.compare(i, 6, "\x1b(0\x1b(B"), 0) << "an empty switch at " << i;
    }
  }
  // Rows 4-8 are boxes with capitals between; the prompt and the small
  // letters need the ASCII set once.
  EXPECT_LE(on, 2);
  EXPECT_LE(off, 2);

  // Numbers beside boxes: "+,-.0" are arrows and a block in the
  // line-drawing set of the Linux console and tmux, so they never go out
  // while it is in G0; only the box letters do.
  Screen numbers = menu();
  numbers.move(12, 26);
  numbers.print(cp857::text("║-0,5+1.25║"), false);
  out.clear();
  r.frame(numbers, out);
  bool drawing = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 2, "\x1b(") == 0) {
      drawing = out[i + 2] == '0';
      i += 2;
    } else if (out[i] == '\x1b') {
      while (i < out.size() && !std::isalpha(static_cast<unsigned char>(out[i + 1]))) ++i;
      ++i;
    } else if (drawing) {
      EXPECT_EQ(std::string_view("+,-.0").find(out[i]), std::string_view::npos) << i;
    }
  }

  // Taking the set back: before the small letters and when leaving.
  std::string bye;
  r.leave(bye);
  EXPECT_EQ(bye.rfind("\x1b(B", 0), 0u);
  std::string utf8_bye;
  Renderer(kUtf8).leave(utf8_bye);
  EXPECT_EQ(utf8_bye.find("\x1b("), std::string::npos);
}

// A terminal found to decode UTF-8 after start-up: the next frame repaints
// in full in UTF-8 and takes the line-drawing set back first.
TEST(RendererCharset, SwitchingToUtf8RepaintsAndTakesTheSetBack) {
  Screen boxes;
  boxes.clear();
  boxes.print(cp857::text("KALIP ╔═══╗"), false);
  Renderer r(kLatin5);
  std::string out;
  r.frame(boxes, out);
  out.clear();
  r.frame(boxes, out);
  EXPECT_EQ(out, "");
  r.set_charset(TermCaps::Charset::Utf8);
  EXPECT_EQ(r.caps().charset, TermCaps::Charset::Utf8);
  r.frame(boxes, out);
  EXPECT_EQ(out.rfind("\x1b(B", 0), 0u);
  EXPECT_NE(out.find("KALIP ╔═══╗"), std::string::npos);
}

// The back end's encoder is the only converter: what it gives is taken,
// what it lacks comes from the line-drawing set or ASCII, and bytes that
// would move or confuse the terminal are never passed on.
TEST(RendererCharset, TakesTheBackEndsEncoderButNoControlBytes) {
  class Encoder : public GlyphEncoder {
   public:
    std::string encode(char32_t glyph) const override {
      switch (glyph) {
        case U'\u015F': return "\xFE";  // ş
        case U'A': return "A";
        case U'\u00DC': return "\x1b[2J";  // Ü: a sequence, not a glyph
        case U'\u00C7': return "\x7f";  // Ç
        case U'\u2554': return "+";  // ╔
        default: return {};
      }
    }
  };
  TermCaps caps = caps_in(TermCaps::Charset::Other);
  caps.encoder = std::make_shared<Encoder>();
  EXPECT_EQ(glyph_bytes(caps, 0x9F), "\xFE");
  EXPECT_EQ(glyph_bytes(caps, 'A'), "A");
  EXPECT_EQ(glyph_bytes(caps, 'B'), "B");         // lacks it: ASCII
  EXPECT_EQ(glyph_bytes(caps, 0x9A), "U");        // refused: the plain letter
  EXPECT_EQ(glyph_bytes(caps, 0x80), "C");
  EXPECT_EQ(glyph_bytes(caps, 0xC9), "+");        // the encoder's own
  EXPECT_EQ(glyph_bytes(caps, 0xBB), "\x1b(0k");  // ╗ from the line-drawing set
}

}  // namespace
}  // namespace kalip
