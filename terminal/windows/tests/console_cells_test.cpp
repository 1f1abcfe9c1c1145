/*
 * Checks the pure cell conversion with hand-made screens and window sizes, with no console needed.
 * Each expected attribute is a background in the high hex digit and a foreground in the low one,
 * both already passed through the palette. The placement, notice and blink checks take plain
 * numbers, so the edges of each range are tried directly.
 */
#include "terminal/windows/console_cells.h"

#include <gtest/gtest.h>

#include "terminal/model/cp857.h"

namespace kalip::windows {
namespace {

TEST(ConsoleCells, TheSixteenColoursAreTheConsolesOwnAndDarkBlueIsOne) {
  // The console's attribute bits are blue 1, green 2, red 4, bright 8.
  const struct { std::uint8_t ega, attr; } cases[] = {
      {0, 0}, {1, 1}, {2, 2}, {4, 4}, {20, 6}, {7, 7}, {56, 8}, {62, 14}, {63, 15},
      {8, 1},    // the program's dark-blue background
      {36, 4},   // secondary red with primary red: red
      {0x3F, 15}};
  for (const auto& c : cases) EXPECT_EQ(console_colour(c.ega), c.attr) << int(c.ega);
}

TEST(ConsoleCells, ARowHasTheGlyphsAndColoursOfItsCells) {
  // Palette entry 0 becomes dark blue, console colour 1, so colour 14 on background 0 is expected
  // as 0x1E.
  Screen s;
  s.set_palette(0, 8);
  s.set_colour(14);
  s.move(3, 1);
  s.put_text(cp857::text("╔═ş"));
  s.set_colour(16 + 12);  // blinking light red
  s.put_text("x");
  const ConsoleRow on = console_row(s, 3, true), off = console_row(s, 3, false);
  EXPECT_EQ(on[0], (ConsoleCell{u'╔', 0x1E}));
  EXPECT_EQ(on[1], (ConsoleCell{u'═', 0x1E}));
  EXPECT_EQ(on[2], (ConsoleCell{u'ş', 0x1E}));
  EXPECT_EQ(on[3], (ConsoleCell{u'x', 0x1C}));
  // Off, the blinking cell shows its background only.
  EXPECT_EQ(off[3], (ConsoleCell{u' ', 0x11}));
  EXPECT_EQ(off[2], on[2]);
  // Column 80 was never written: a blank in the default colour 7, still over the remapped
  // background.
  EXPECT_EQ(on[79], (ConsoleCell{u' ', 0x17}));
  EXPECT_TRUE(blinks(s));
  s.clear();
  EXPECT_FALSE(blinks(s));
}

TEST(ConsoleCells, TheScreenGoesInTheMiddleOfALargerWindowAndNowhereInASmaller) {
  EXPECT_EQ(place(0, 0, 25, 80), (Placement{true, 0, 0}));
  // Half the spare room goes before the screen: (30 - 25) / 2 = 2 rows and (100 - 80) / 2 = 10
  // columns.
  EXPECT_EQ(place(0, 0, 30, 100), (Placement{true, 2, 10}));
  EXPECT_EQ(place(100, 0, 26, 81), (Placement{true, 100, 0}));  // a window scrolled down its buffer
  EXPECT_FALSE(place(0, 0, 24, 80).fits);
  EXPECT_FALSE(place(0, 0, 25, 79).fits);
  EXPECT_FALSE(place(0, 0, 50, 40).fits);
}

TEST(ConsoleCells, TheSizeNoticeIsCutToTheWindow) {
  EXPECT_EQ(size_notice(80), u"Pencere en az 80 × 25 olmalı");
  EXPECT_EQ(size_notice(7), u"Pencere");
}

TEST(ConsoleCells, BlinkHalvesFollowTheClock) {
  EXPECT_TRUE(blink_on(0));
  EXPECT_TRUE(blink_on(499'999));
  EXPECT_FALSE(blink_on(500'000));
  EXPECT_EQ(next_blink_switch(499'999), 500'000);
  EXPECT_EQ(next_blink_switch(500'000), 1'000'000);
}

}  // namespace
}  // namespace kalip::windows
