// The renderer's bytes are fed to a terminal emulator and what it then shows
// is compared with the cell model, cell by cell.
#include "terminal/render/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "terminal/model/cp857.h"
#include "terminal/model/screen.h"
#include "terminal/render/tests/vt.h"

namespace kalip {
namespace {

TermCaps caps_of(TermCaps::Colour colour, bool linux_console = false) {
  TermCaps c;
  c.colour = colour;
  c.charset = TermCaps::Charset::Utf8;
  c.linux_console = linux_console;
  return c;
}

// How exactly colours can be checked, per mode.
enum class Expect {
  Exact,    // the EGA RGB itself
  Near256,  // an xterm-256 entry past the first 16, close to the EGA RGB
  Ansi16,   // one of the 16, within a third of a channel
  Linux,    // exact, and no blinking (the console cannot show it)
};

// The RGB of an xterm-256 entry from 16 up: a 6 x 6 x 6 cube with red in the highest place, then
// from 232 a grey ramp in steps of 10. Index 110 gives k = 94, digits 2, 3 and 4, so {135, 175,
// 215}. An index below 16 would make k negative and read outside kLevel.
Rgb xterm256(int index) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) return {8 + 10 * (index - 232), 8 + 10 * (index - 232), 8 + 10 * (index - 232)};
  int k = index - 16;
  return {kLevel[k / 36], kLevel[(k / 6) % 6], kLevel[k % 6]};
}

::testing::AssertionResult colour_ok(Rgb seen, int index, Rgb want, Expect how) {
  auto within = [](Rgb a, Rgb b, int d) {
    return std::abs(a.r - b.r) <= d && std::abs(a.g - b.g) <= d && std::abs(a.b - b.b) <= d;
  };
  bool ok = false;
  switch (how) {
    case Expect::Exact:
    case Expect::Linux:
      ok = seen == want;
      break;
    case Expect::Near256:
      // The index test has to come first, since xterm256() can't take less than 16. A tolerance of
      // 10 is just enough for the menus' dark blue: {0, 0, 85} against entry 17, {0, 0, 95}.
      ok = index >= 16 && within(xterm256(index), want, 10);
      break;
    case Expect::Ansi16:
      // What is compared is the entry chosen, not the RGB seen. Dark blue {0, 0, 85} may therefore
      // come out as blue {0, 0, 170}, off by exactly 0x55, but black would pass as well;
      // ColourModes checks for blue itself.
      ok = index >= 0 && index < 16 && within(kVga[index], want, 0x55);
      break;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seen rgb(" << seen.r << "," << seen.g << "," << seen.b
                                       << ") index " << index << ", want rgb(" << want.r << ","
                                       << want.g << "," << want.b << ")";
}

// Compares all 2000 cells: glyph, colours through the model's palette, and
// blinking where something can blink.
::testing::AssertionResult same(const Vt& vt, const Screen& s, Expect how = Expect::Exact) {
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = s.at(r, c);
      // Row and column are the model's own, from 1; in_area() finds the cell wherever the 80 x 25
      // area lies in the window.
      Vt::Seen seen = vt.in_area(r, c);
      char32_t g = cp857::glyph(cell.code);
      auto where = [&] { return " at row " + std::to_string(r) + " col " + std::to_string(c); };
      if (seen.glyph != g)
        return ::testing::AssertionFailure() << "glyph U+" << std::hex << int(seen.glyph)
                                             << " want U+" << int(g) << std::dec << where();
      // Bits 4 to 6 of the attribute choose the background, bits 0 to 3 the foreground, and bit 7
      // is blinking. 0x9E is entry 14 on entry 1, blinking. Both numbers go through the palette,
      // so a palette change alone alters what is expected here.
      Rgb bg = ega(s.palette()[(cell.attr >> 4) & 7]);
      if (auto ok = colour_ok(seen.bg, seen.bg_index, bg, how); !ok)
        return ok << " (background)" << where();
      // A blank shows nothing but its background, so the renderer may write it with whatever
      // foreground or blinking the pen has. The test is on the glyph, so it holds for any code
      // that is shown as a space.
      if (g != U' ') {
        Rgb fg = ega(s.palette()[cell.attr & 15]);
        if (auto ok = colour_ok(seen.fg, seen.fg_index, fg, how); !ok)
          return ok << " (foreground)" << where();
        bool blink = (cell.attr & 0x80) != 0 && how != Expect::Linux;
        if (seen.blink != blink) return ::testing::AssertionFailure() << "blink" << where();
      }
    }
  return ::testing::AssertionSuccess();
}

// A screen like the program's menus: dark blue background, framed boxes,
// light grey text, a light blue notice with blinking dots.
Screen menu_screen() {
  Screen s;
  // Palette entry 0 gets EGA value 8, which is {0, 0, 0x55}. The cells still say background 0; the
  // dark blue comes from the palette alone, which is what the palette tests rely on.
  s.set_palette(0, 8);
  s.set_colour(7);
  s.clear();
  s.move(2, 20);
  s.print(cp857::text("╔══════════════════════════════════════╗"), false);
  s.move(3, 20);
  s.print(cp857::text("║   KALIP TASARIM HESAPLARI  ANA MENÜ  ║"), false);
  s.move(4, 20);
  s.print(cp857::text("╚══════════════════════════════════════╝"), false);
  const char* items[] = {"1- Kesme kalıpları", "2- Bükme kalıpları", "3- Çekme kalıpları",
                         "4- Kenar kıvırma kalıpları", "5- Kıvırma kalıpları", "6- Çıkış"};
  for (int i = 0; i < 6; ++i) {
    // The six items stand on rows 7, 9, 11, 13, 15 and 17, so there are untouched rows between
    // them.
    s.move(7 + 2 * i, 25);
    s.print(cp857::text("┌─┐ "), false);
    s.print(cp857::text(items[i]), false);
  }
  s.move(23, 25);
  s.set_colour(9);
  s.print(cp857::text("Seçiminiz"), false);
  s.set_colour(25);
  s.print("....", false);
  s.set_colour(7);
  s.move(25, 1);
  // The false matters on row 25: with true, the line end would scroll the rows above and the menu
  // would no longer be where the tests look for it.
  s.print(cp857::text("Şubat 12-23-2026  09:30:15"), false);
  return s;
}

// A renderer and an emulator kept in step: all that show() draws is fed to the emulator, so the
// renderer's idea of the terminal stays true. A test that feeds vt by itself, or resizes only one
// of the two, breaks this until it calls invalidate() or resize() on the renderer.
struct Rig {
  explicit Rig(TermCaps caps, int rows = 25, int cols = 80) : r(caps), vt(rows, cols) {
    // The renderer has to know the emulator's size before the first frame, since the size decides
    // where the area is centred and whether the notice is shown instead.
    r.resize(rows, cols);
    std::string out;
    r.enter(out);
    vt.feed(out);
  }
  // Returns the frame's bytes after the emulator has taken them, so one call lets a test both
  // measure the output and check the picture.
  std::string show(const Screen& s) {
    std::string out;
    r.frame(s, out);
    EXPECT_TRUE(clean(out));
    vt.feed(out);
    total += out.size();
    return out;
  }
  Renderer r;
  Vt vt;
  std::size_t total = 0;
};

TEST(RendererRoundTrip, EveryCodeShowsItsGlyph) {
  Screen s;
  s.clear();
  for (int code = 0; code < 256; ++code) {
    // 64 codes to a row, on rows 1 to 4, with foregrounds running from 1 to 15 and never 0, the
    // background's entry. Code 200 goes to row 4, column 9, with attribute 6.
    s.at(1 + code / 64, 1 + code % 64).code = static_cast<std::uint8_t>(code);
    s.at(1 + code / 64, 1 + code % 64).attr = static_cast<std::uint8_t>(1 + code % 15);
  }
  for (auto mode : {TermCaps::Colour::TrueColour, TermCaps::Colour::Ansi16}) {
    Rig rig(caps_of(mode));
    // Sixteen-colour output names palette entries, not RGB values, so an exact comparison needs
    // the emulator's entries to hold the VGA colours.
    rig.vt.set_vga_palette();
    std::string out = rig.show(s);
    EXPECT_TRUE(same(rig.vt, s));
    // Code 7 has a glyph in the model, but as a byte it would ring the bell.
    for (char ch : out) EXPECT_NE(ch, '\a');
  }
}

TEST(RendererRoundTrip, PaletteChangeTurnsEveryBackgroundDarkBlue) {
  const Rgb dark_blue{0, 0, 0x55};
  // The first size has no margins; the second leaves 2 rows above, 3 below and 10 columns on each
  // side.
  for (auto size : {std::pair{25, 80}, std::pair{30, 100}}) {
    Rig rig(caps_of(TermCaps::Colour::TrueColour), size.first, size.second);
    Screen s;
    s.clear();
    s.print("Yazi", true);
    rig.show(s);
    EXPECT_TRUE(same(rig.vt, s));
    EXPECT_TRUE(margins_plain(rig.vt));

    Screen m = menu_screen();
    rig.show(m);
    EXPECT_TRUE(same(rig.vt, m));
    // same() takes its colours from the model's palette through ega(). Naming the RGB here means
    // that a mistake there can't cancel itself out.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(rig.vt.in_area(r, c).bg, dark_blue) << r << "," << c;
    EXPECT_TRUE(margins_plain(rig.vt));

    // Only the palette changes back: every cell of the area is repainted,
    // the margins stay in the terminal's own colours.
    m.set_palette(0, 0);
    // No cell differs in code or attribute from the last frame, so a renderer that compared only
    // cells would write nothing here.
    rig.show(m);
    EXPECT_TRUE(same(rig.vt, m));
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(rig.vt.in_area(r, c).bg, (Rgb{0, 0, 0}));
    EXPECT_TRUE(margins_plain(rig.vt));
  }
}

TEST(RendererRoundTrip, LinuxConsoleGetsItsPaletteNotARepaint) {
  Rig rig(caps_of(TermCaps::Colour::Ansi16, true), 30, 90);
  Screen m = menu_screen();
  // Starting from entry 0 at value 0 makes the later set_palette(0, 8) the one difference between
  // two frames.
  m.set_palette(0, 0);
  rig.show(m);
  EXPECT_TRUE(same(rig.vt, m, Expect::Linux));
  // The first frame loads all 16 entries, because the console's palette isn't known yet.
  EXPECT_EQ(rig.vt.palette_sets, 16);

  m.set_palette(0, 8);
  std::string out = rig.show(m);
  // ESC ] P takes one hex digit for the entry and six for the RGB: entry 0 becomes 000055. The
  // console recolours the cells already on the screen, so these ten bytes are the whole frame.
  EXPECT_EQ(out, "\x1b]P0000055");
  EXPECT_TRUE(same(rig.vt, m, Expect::Linux));
  EXPECT_TRUE(margins_plain(rig.vt));

  // Bright colours come from bold on this console.
  m.set_colour(15);
  m.move(10, 10);
  m.print("Beyaz", false);
  // Colour 6 directly after 15 shows that bold is dropped again; left on, it would turn the brown
  // bright.
  m.set_colour(6);
  m.print("kahve", false);
  rig.show(m);
  EXPECT_TRUE(same(rig.vt, m, Expect::Linux));

  std::string bye;
  rig.r.leave(bye);
  // Leaving has to undo what is special to this console: ESC ] R resets the palette and ESC [ ? 0
  // c the cursor's shape.
  EXPECT_NE(bye.find("\x1b]R"), std::string::npos);
  EXPECT_NE(bye.find("\x1b[?0c"), std::string::npos);
}

TEST(RendererRoundTrip, ColourModes) {
  Screen m = menu_screen();
  m.set_colour(20 + 6);  // blinking brown, the one colour off the 0x55 grid's corners
  m.move(20, 5);
  m.print("kahve", false);
  // On row 21, column c holds a # in colour c, so each foreground but 0 is seen once.
  for (int c = 1; c < 16; ++c) m.at(21, c).attr = static_cast<std::uint8_t>(c), m.at(21, c).code = '#';

  {
    Rig rig(caps_of(TermCaps::Colour::TrueColour));
    rig.show(m);
    EXPECT_TRUE(same(rig.vt, m, Expect::Exact));
  }
  {
    Rig rig(caps_of(TermCaps::Colour::Indexed256));
    rig.show(m);
    EXPECT_TRUE(same(rig.vt, m, Expect::Near256));
  }
  {
    // Sixteen colours: the default palette shows exactly, the dark blue of
    // value 8 becomes blue rather than black.
    Rig rig(caps_of(TermCaps::Colour::Ansi16));
    rig.vt.set_vga_palette();
    rig.show(m);
    // Single cells are checked because the dark blue background can't be exact in this mode.
    // Column 24 of row 3 is the K of KALIP, column 26 of row 23 the second letter of the notice.
    Vt::Seen grey = rig.vt.at(3, 24), light_blue = rig.vt.at(23, 26);
    EXPECT_EQ(grey.fg, (Rgb{170, 170, 170}));
    EXPECT_EQ(light_blue.fg, (Rgb{85, 85, 255}));
    EXPECT_EQ(grey.bg, (Rgb{0, 0, 170}));
    // Column 6 has colour 6, brown. The terminal's order swaps the red and blue bits, so binary
    // 110 becomes 011, entry 3.
    EXPECT_EQ(rig.vt.at(21, 6).fg, kVga[3]);
    Screen plain = m;
    plain.set_palette(0, 0);
    rig.show(plain);
    EXPECT_TRUE(same(rig.vt, plain, Expect::Exact));
  }
}

TEST(RendererRoundTrip, SmallChangesLandRight) {
  struct Case {
    TermCaps caps;
    int rows, cols;
    Expect expect;
  };
  // Odd sizes give uneven margins. 26 x 81 has nothing above or to the left, one row below and one
  // column to the right, so an area placed one cell off shows up at once.
  const Case cases[] = {
      {caps_of(TermCaps::Colour::Indexed256), 25, 80, Expect::Near256},
      {caps_of(TermCaps::Colour::Indexed256), 27, 83, Expect::Near256},
      {caps_of(TermCaps::Colour::TrueColour), 26, 81, Expect::Exact},
      {caps_of(TermCaps::Colour::Ansi16, true), 25, 80, Expect::Linux},
  };
  for (const Case& k : cases) {
    const std::pair size{k.rows, k.cols};
    Rig rig(k.caps, size.first, size.second);
    // The seed is fixed, so a failing step comes up again at the same number when the test is
    // rerun with the same library.
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Screen s = menu_screen();
    rig.show(s);
    const int colours[] = {7, 9, 25, 14, 4, 0, 15, 6};
    for (int step = 0; step < 300; ++step) {
      // Half of the steps, 5 to 9, write text; the other kinds get one step in ten each.
      switch (pick(0, 9)) {
        case 0:
          // The second draw makes a clear one step in sixty (1/10 x 1/6), which gives the screen
          // time to fill up between clears.
          if (pick(0, 5) == 0) s.clear();
          break;
        case 1:
          s.set_palette(0, pick(0, 1) ? 8 : 0);
          break;
        case 2:
          s.cursor_visible = !s.cursor_visible;
          s.cursor_shape = pick(0, 1) ? CursorShape::Underline : CursorShape::HalfBlock;
          break;
        case 3:
          s.line_end();  // scrolls at the bottom
          break;
        case 4:
          // A start at column 60 at most and no more than 20 blanks end in column 79, so these
          // runs stay clear of the right edge. The text below may start in column 80 and reach it.
          s.move(pick(1, 25), pick(1, 60));
          s.put_text(std::string(static_cast<std::size_t>(pick(5, 20)), ' '));
          break;
        default: {
          s.set_colour(colours[pick(0, 7)]);
          s.move(pick(1, 25), pick(1, 80));
          std::string t;
          for (int n = pick(1, 12); n > 0; --n) {
            int kind = pick(0, 3);
            // A quarter blanks, a quarter codes from 0xB0 to 0xDF, where the box-drawing
            // characters are, and half from 'A' to 'z'.
            t += kind == 0 ? ' ' : static_cast<char>(kind == 1 ? pick(0xB0, 0xDF) : pick('A', 'z'));
          }
          s.put_text(t);
        }
      }
      rig.show(s);
      // Stops at the first bad step: each frame builds on the one before, so later mismatches
      // would say nothing new.
      ASSERT_TRUE(same(rig.vt, s, k.expect)) << "step " << step << " " << k.rows << "x" << k.cols;
      if (s.cursor_visible) {
        ASSERT_TRUE(rig.vt.cursor_visible);
        ASSERT_EQ(rig.vt.cursor().row, s.row() - 1 + rig.vt.top());
        // The model counts from 1 and may stand past column 80 after writing the last cell, while
        // the terminal's cursor stays on it. In a 27 x 83 window the left margin is 1, so model
        // column 81 is expected at 80 - 1 + 1 = 80, counted from 0.
        ASSERT_EQ(rig.vt.cursor().col, std::min(s.col(), 80) - 1 + rig.vt.left());
      } else {
        ASSERT_FALSE(rig.vt.cursor_visible);
      }
    }
    EXPECT_TRUE(margins_plain(rig.vt));
  }
}

TEST(RendererRoundTrip, LastCellDoesNotScroll) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen s;
  s.clear();
  s.print("ilk satir", false);
  rig.show(s);
  s.move(25, 71);
  s.put_text("0123456789");  // ends in pending wrap at row 25
  s.cursor_visible = true;
  rig.show(s);
  EXPECT_TRUE(same(rig.vt, s));
  // A wrap after the last cell would have scrolled the screen and taken this row away.
  EXPECT_EQ(rig.vt.row_text(1, 1, 9), U"ilk satir");
  EXPECT_EQ(rig.vt.cursor().row, 24);
  EXPECT_EQ(rig.vt.cursor().col, 79);
}

TEST(RendererRoundTrip, InvalidateRepaintsWhateverTheTerminalHolds) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  rig.show(m);
  // Somebody else writes over the screen, moves the cursor, leaves colours.
  rig.vt.feed("\x1b[H\x1b[1;4;7;31;43mcopk\x1b[12;40HXYZ\x1b[?25h\x1b[25;1H\x1b[2K\x1b[5;5H");
  // Without this the renderer would take the terminal to hold the last frame still, and write
  // nothing for an unchanged model.
  rig.r.invalidate();
  rig.show(m);
  EXPECT_TRUE(same(rig.vt, m));
  // The foreign bytes turned the cursor on. The renderer had hidden it before, so it must forget
  // the cursor's state too, or it would leave out the hide as already done.
  EXPECT_FALSE(rig.vt.cursor_visible);
  // The same after a resize to the same size.
  rig.vt.feed("\x1b[2J");
  // A resize to the same size must not be skipped as no change: the window's contents may be lost
  // all the same.
  rig.r.resize(25, 80);
  rig.show(m);
  EXPECT_TRUE(same(rig.vt, m));
}

TEST(RendererRoundTrip, SmallTerminalShowsTheNotice) {
  struct Case {
    int rows, cols;
    std::u32string first_row, second_row;  // cut at the window's edge
  };
  const std::u32string hint = U"Pencereyi büyütün ya da terminali 25 satırla başlatın.";
  // The first two sizes are one row and one column short, so each limit is tested by itself. At 30
  // columns the 28 characters of the first line fit and the second is cut; one row leaves no room
  // for the second line at all.
  const Case cases[] = {{24, 80, U"Pencere en az 80 × 25 olmalı", hint},
                        {25, 79, U"Pencere en az 80 × 25 olmalı", hint},
                        {2, 30, U"Pencere en az 80 × 25 olmalı", U"Pencereyi büyütün ya da termin"},
                        {1, 10, U"Pencere en", U""},
                        {3, 1, U"P", U"P"}};
  Screen m = menu_screen();
  for (const Case& k : cases) {
    Rig rig(caps_of(TermCaps::Colour::TrueColour), k.rows, k.cols);
    rig.show(m);
    std::u32string row = rig.vt.row_text(1);
    EXPECT_EQ(row.substr(0, k.first_row.size()), k.first_row) << k.rows << "x" << k.cols;
    // Nothing after either line: the rest of the window is blank.
    EXPECT_EQ(row.find_first_not_of(U' ', k.first_row.size()), std::u32string::npos) << k.rows << "x" << k.cols;
    if (k.rows >= 2) {
      row = rig.vt.row_text(2);
      EXPECT_EQ(row.substr(0, k.second_row.size()), k.second_row) << k.rows << "x" << k.cols;
      EXPECT_EQ(row.find_first_not_of(U' ', k.second_row.size()), std::u32string::npos)
          << k.rows << "x" << k.cols;
    }
    for (int r = 3; r <= k.rows; ++r) EXPECT_EQ(rig.vt.row_text(r).find_first_not_of(U' '), std::u32string::npos) << r;
    EXPECT_EQ(rig.vt.cursor().row, std::min(k.rows, 2) - 1);  // nothing wrapped or scrolled
    EXPECT_FALSE(rig.vt.cursor_visible);
    // The program goes on; nothing more is written until the size is right.
    m.move(10, 10);
    m.print("x", false);
    EXPECT_EQ(rig.show(m), "");
    // The emulator changes size first, as a real window has done by the time the program hears of
    // it. The x printed while the notice was up must be there afterwards, so the full repaint has
    // to come from the current model.
    rig.vt.resize(25, 80);
    rig.r.resize(25, 80);
    rig.show(m);
    EXPECT_TRUE(same(rig.vt, m));
  }
}

// Each time the window becomes too small the notice is drawn again, however
// often it has been shown before: shrink, grow, shrink, grow, shrink.
TEST(RendererRoundTrip, EveryShrinkShowsTheNoticeAgain) {
  const std::u32string notice = U"Pencere en az 80 × 25 olmalı";
  Rig rig(caps_of(TermCaps::Colour::Indexed256), 25, 80);
  Screen m = menu_screen();
  rig.show(m);
  // Four sizes too small with a large enough one between each two. The model never changes, so the
  // resize alone must bring about each drawing.
  for (auto [rows, cols] : {std::pair{24, 80}, std::pair{25, 80}, std::pair{20, 60},
                            std::pair{25, 80}, std::pair{25, 79}, std::pair{30, 90},
                            std::pair{24, 80}}) {
    rig.vt.resize(rows, cols);
    rig.r.resize(rows, cols);
    rig.show(m);
    if (rows < 25 || cols < 80) {
      EXPECT_EQ(rig.vt.row_text(1).substr(0, notice.size()), notice) << rows << "x" << cols;
      // The cropped menu is gone.
      for (int r = 2; r <= rows; ++r)
        EXPECT_EQ(rig.vt.row_text(r).find(U"KALIP"), std::u32string::npos)
            << rows << "x" << cols << " row " << r;
    } else {
      EXPECT_TRUE(same(rig.vt, m, Expect::Near256)) << rows << "x" << cols;
    }
  }
}

// In a larger window the screen sits in its middle, the rest of the window
// blank in the terminal's own colours; each resize centres it again, the
// cursor with it.
TEST(RendererRoundTrip, LargerWindowIsCentred) {
  // The console is given its colours through its palette and the other terminal through the pen,
  // so the margins have to stay plain in both ways of painting.
  for (bool linux_console : {false, true}) {
    Rig rig(caps_of(TermCaps::Colour::Indexed256, linux_console), 25, 80);
    Screen m = menu_screen();
    m.cursor_visible = true;
    rig.show(m);
    for (auto [rows, cols] : {std::pair{31, 100}, std::pair{25, 81}, std::pair{40, 80},
                              std::pair{26, 133}, std::pair{25, 80}}) {
      rig.vt.resize(rows, cols);
      rig.r.resize(rows, cols);
      m.set_cursor(23, 35);
      rig.show(m);
      Expect how = linux_console ? Expect::Linux : Expect::Near256;
      ASSERT_TRUE(same(rig.vt, m, how)) << rows << "x" << cols;
      EXPECT_TRUE(margins_plain(rig.vt)) << rows << "x" << cols;
      EXPECT_EQ(rig.vt.in_area(3, 20).glyph, U'║');
      // The margin above, rounded down, plus model row 23 counted from 0. For 31 x 100 this is 3 +
      // 22 = 25, and the column is 10 + 34 = 44.
      EXPECT_EQ(rig.vt.cursor().row, (rows - 25) / 2 + 22);
      EXPECT_EQ(rig.vt.cursor().col, (cols - 80) / 2 + 34);
      // Changes in the middle keep the margins as they are.
      m.move(12, 1);
      // A full row touches both edges of the area, where a write too long would spill into the
      // margin. The letter depends on the window's height (31 gives F, 25 gives Z), so the row
      // differs from the one left by the size before.
      m.print(std::string(80, static_cast<char>('A' + rows % 26)), false);
      m.move(5, 60);
      m.put_text("     ");
      rig.show(m);
      ASSERT_TRUE(same(rig.vt, m, how)) << rows << "x" << cols;
      EXPECT_TRUE(margins_plain(rig.vt)) << rows << "x" << cols;
    }
  }
}

TEST(RendererBytes, NothingChangedWritesNothing) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  rig.show(m);
  EXPECT_EQ(rig.show(m), "");
  m.cursor_visible = true;
  // No cell changes here; the cursor's place and visibility alone must cause output, and only
  // once.
  m.move(23, 40);
  EXPECT_FALSE(rig.show(m).empty());
  EXPECT_EQ(rig.show(m), "");
}

TEST(RendererBytes, SmallChangesAreCheap) {
  struct Case {
    TermCaps::Colour mode;
    int colour;
    // The most bytes the frame may take. An absolute move, ESC[14;60H, is 8 bytes and the Z one
    // more, so a limit of 12 leaves 3, too few to name a colour. The larger limits make room for
    // one colour change.
    std::size_t most;
    Expect expect;
  };
  // One cell changed somewhere, with or without a colour change.
  const Case cases[] = {{TermCaps::Colour::Ansi16, 7, 12, Expect::Ansi16},
                        {TermCaps::Colour::Ansi16, 9, 20, Expect::Ansi16},
                        {TermCaps::Colour::Indexed256, 9, 22, Expect::Near256},
                        {TermCaps::Colour::TrueColour, 7, 12, Expect::Exact}};
  for (const Case& k : cases) {
    Rig rig(caps_of(k.mode));
    rig.vt.set_vga_palette();
    Screen m = menu_screen();
    rig.show(m);
    m.set_colour(k.colour);
    m.move(14, 60);
    m.print("Z", false);
    std::string out = rig.show(m);
    EXPECT_LE(out.size(), k.most) << out.substr(1);
    EXPECT_TRUE(same(rig.vt, m, k.expect));
  }
}

TEST(RendererBytes, TypingAtTheCursorWritesTheCharacterOnly) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  m.move(23, 40);
  m.cursor_visible = true;
  rig.show(m);
  // The std::string keeps the loop off the literal's closing zero byte.
  for (char ch : std::string("12.5")) {
    m.put(static_cast<std::uint8_t>(ch));
    // Writing a character moves the terminal's cursor on just as put() moves the model's, and the
    // pen already has the right colours, so neither a move nor a colour may go out.
    EXPECT_EQ(rig.show(m), std::string(1, ch));
  }
  // Four characters from column 40 left the cursor in column 44, so column 42 is two backspaces
  // away.
  m.set_cursor(23, 42);  // back over two characters
  EXPECT_EQ(rig.show(m), "\b\b");
  EXPECT_TRUE(same(rig.vt, m));
}

TEST(RendererBytes, ClearedScreenIsOneErase) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  rig.show(m);
  m.clear();
  std::string out = rig.show(m);
  // Setting this background anew, ESC[48;2;0;0;85m, would take 14 bytes alone. The limit of 8
  // therefore holds only if the erase uses the background the pen already has.
  EXPECT_LE(out.size(), 8u) << out.substr(1);
  EXPECT_TRUE(same(rig.vt, m));
}

// A band of text moving one cell left per frame, as the opening screen's;
// and rows 1-24 scrolling under a notice on row 25. Both must land right on
// any terminal size and cost far less than a repaint of the rows.
TEST(RendererBytes, MovingTextIsShiftedNotRewritten) {
  const std::string band = cp857::text("KALIP HESAPLARI PROGRAMINA HOŞGELDİNİZ....... ") +
                           std::string(40, ' ') + cp857::text("İYİ ÇALIŞMALAR");
  for (auto size : {std::pair{25, 80}, std::pair{26, 90}}) {
    Rig rig(caps_of(TermCaps::Colour::TrueColour), size.first, size.second);
    Screen s = menu_screen();
    std::string window(80, ' ');
    std::size_t steps_bytes = 0;
    for (std::size_t i = 0; i < 120; ++i) {
      // Each step starts one character further on, so the text moves left by one column; the
      // modulo joins the band's end to its start. The band is about 100 characters long, so 120
      // steps go past the join.
      for (std::size_t k = 0; k < 80; ++k) window[k] = band[(i + k) % band.size()];
      s.move(12, 1);
      s.print(window, true);
      std::string out = rig.show(s);
      // Step 0 paints the whole screen and would hide the cost of the shifts, so 119 steps are
      // averaged.
      if (i > 0) steps_bytes += out.size();
      ASSERT_TRUE(same(rig.vt, s)) << "step " << i;
    }
    EXPECT_LT(steps_bytes / 119, 20u);
    EXPECT_TRUE(margins_plain(rig.vt));
  }
}

TEST(RendererBytes, ScrollingRowsAreScrolled) {
  for (auto size : {std::pair{25, 80}, std::pair{30, 85}}) {
    Rig rig(caps_of(TermCaps::Colour::Indexed256), size.first, size.second);
    Screen s = menu_screen();
    for (int r = 1; r <= 24; ++r) {
      // Each row has its own number and indent, so a row scrolled to the wrong place can't pass
      // for its neighbour.
      s.move(r, 1 + r);
      s.print("satir " + std::to_string(r), false);
    }
    rig.show(s);
    // Repeated because the renderer must scroll its own record along with the terminal; a record
    // left behind would show as wrong cells in the next round.
    for (int n = 1; n <= 3; ++n) {
      s.move(25, 30);
      s.print("BEKLEYINIZ", true);  // the line end on row 25 scrolls rows 1-24
      std::string out = rig.show(s);
      EXPECT_LT(out.size(), 60u) << n;
      ASSERT_TRUE(same(rig.vt, s, Expect::Near256)) << n;
    }
    // The whole screen up, as the error report's teletype does.
    s.move(25, 1);
    // Here row 25 moves up too, unlike in the loop above, where it stays in place.
    s.tty_lf();
    rig.show(s);
    EXPECT_TRUE(same(rig.vt, s, Expect::Near256));
    EXPECT_TRUE(margins_plain(rig.vt));
  }
}

TEST(RendererCursor, ShapeAndVisibility) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  m.cursor_visible = true;
  m.cursor_shape = CursorShape::Underline;
  m.move(10, 30);
  rig.show(m);
  EXPECT_TRUE(rig.vt.cursor_visible);
  EXPECT_EQ(rig.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_EQ(rig.vt.cursor().row, 9);
  EXPECT_EQ(rig.vt.cursor().col, 29);
  m.cursor_shape = CursorShape::HalfBlock;
  rig.show(m);
  // The terminal has no half-height cursor, so show_cursor() asks for a block for every shape but
  // the underline.
  EXPECT_EQ(rig.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);
  m.cursor_visible = false;
  rig.show(m);
  EXPECT_FALSE(rig.vt.cursor_visible);

  TermCaps no_style = caps_of(TermCaps::Colour::Ansi16);
  no_style.cursor_style = false;
  Renderer plain(no_style);
  std::string out;
  m.cursor_visible = true;
  plain.frame(m, out);
  // A space and q end the sequence that sets the cursor's shape. With cursor_style off it must not
  // appear, even though the cursor is shown.
  EXPECT_EQ(out.find(" q"), std::string::npos);
}

// Where the terminal's cursor is, in the area's cells.
Place area_cursor(const Vt& vt) {
  const VTermPos p = vt.cursor();
  return {p.row + 1 - vt.top(), p.col + 1 - vt.left()};
}

// Of the area rows a frame wrote (in order), `row` was written after every
// other: once it is begun, no other row is touched.
::testing::AssertionResult written_last(const Vt& vt, const std::vector<int>& written, int row) {
  bool begun = false;
  std::string order;
  for (int r : written) order += std::to_string(r - vt.top()) + " ";
  for (int r : written) {
    r -= vt.top();
    if (r == row) begun = true;
    else if (begun) return ::testing::AssertionFailure() << "row " << r << " after row " << row << ": " << order;
  }
  if (!begun) return ::testing::AssertionFailure() << "row " << row << " not written: " << order;
  return ::testing::AssertionSuccess() << order;
}

// A reader follows the terminal's cursor, shown or hidden, and speaks what
// was written last: a hidden cursor ends every frame on the cell the screen
// names, and that row is written after the others, however the frame is
// drawn (a first frame, a few changes, a scroll, a larger window).
TEST(RendererCursor, HiddenCursorParkedOnTheNamedCellItsRowWrittenLast) {
  struct Case {
    const char* what;
    int rows, cols;
    bool linux_console;
    // The frame after the menu (or the first, on a terminal that shows
    // nothing yet), naming its cell on a row it changes.
    void (*next)(Screen&);
    bool first = false;
  };
  const Case cases[] = {
      {"a first frame", 25, 80, false, [](Screen& m) { m.name_reader_cell(23, 25); }, true},
      {"changes above and below", 25, 80, false,
       [](Screen& m) {
         m.move(3, 24);
         m.put_text("YENI");
         m.move(12, 30);
         m.put_text("= 12.5");
         m.move(25, 1);
         m.put_text("ALT");
         m.name_reader_cell(12, 26);
       }},
      {"rows scrolled up", 25, 80, false,
       [](Screen& m) {
         m.move(24, 1);
         m.line_end();
         m.line_end();
         m.move(24, 10);
         m.put_text("SON SATIR");
         m.move(11, 60);
         m.put_text("= 3");
         m.name_reader_cell(11, 25);
       }},
      {"in a larger window", 31, 100, false,
       [](Screen& m) {
         m.move(9, 30);
         m.put_text("= 7");
         m.name_reader_cell(9, 26);
       }},
      {"on the Linux console", 25, 80, true,
       [](Screen& m) {
         m.move(15, 30);
         m.put_text("= 7");
         m.name_reader_cell(15, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(caps_of(TermCaps::Colour::TrueColour, c.linux_console), c.rows, c.cols);
    Screen m = menu_screen();
    m.name_reader_cell(2, 20);
    if (!c.first) rig.show(m);
    c.next(m);
    rig.vt.rows_written.clear();
    const std::string out = rig.show(m);
    EXPECT_TRUE(same(rig.vt, m, c.linux_console ? Expect::Linux : Expect::Exact));
    EXPECT_FALSE(rig.vt.cursor_visible);
    EXPECT_EQ(area_cursor(rig.vt), m.reader_cell()) << out.substr(1);
    EXPECT_TRUE(written_last(rig.vt, rig.vt.rows_written, m.reader_cell().row));
    // Nothing changed: nothing written, the cursor already there.
    EXPECT_EQ(rig.show(m), "");
  }
}

// The cursor shown is where the model has it, whatever cell is named; one
// named where nothing is written is still where the cursor goes.
TEST(RendererCursor, ShownCursorIsTheModelsNamedCellOrNot) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  Screen m = menu_screen();
  m.name_reader_cell(23, 25);
  m.move(10, 30);
  m.cursor_visible = true;
  rig.show(m);
  EXPECT_EQ(area_cursor(rig.vt), (Place{10, 30}));
  m.cursor_visible = false;
  rig.show(m);
  EXPECT_EQ(area_cursor(rig.vt), (Place{23, 25}));
  m.name_reader_cell(5, 1);  // a blank row: only the cursor moves
  EXPECT_EQ(rig.show(m), "\x1b[5H");
  EXPECT_EQ(area_cursor(rig.vt), (Place{5, 1}));
}

TEST(RendererEnterLeave, LeaveIsTheSameWhateverTheState) {
  Rig rig(caps_of(TermCaps::Colour::TrueColour));
  std::string before;
  // These bytes aren't fed to the emulator, so it stays on the alternate screen and the frame
  // below is drawn as usual.
  rig.r.leave(before);
  Screen m = menu_screen();
  m.cursor_visible = true;
  m.cursor_shape = CursorShape::HalfBlock;
  rig.show(m);
  std::string after;
  rig.r.leave(after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(rig.show(m), "");  // working it out disturbed nothing
  EXPECT_TRUE(clean(after));
  EXPECT_TRUE(rig.vt.altscreen);
  rig.vt.feed(after);
  EXPECT_FALSE(rig.vt.altscreen);
  EXPECT_TRUE(rig.vt.cursor_visible);
  // These three are looked for in the bytes, since the emulator checks above don't cover them:
  // autowrap on again, the default cursor shape and the pen reset.
  EXPECT_NE(after.find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(after.find("\x1b[0 q"), std::string::npos);
  EXPECT_NE(after.find("\x1b[0m"), std::string::npos);
}

}  // namespace
}  // namespace kalip
