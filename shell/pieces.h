// The pieces every screen is drawn from, and the screens built of them. The
// tables of screens.h say what goes where; these functions only draw, read
// and name the next screen.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screens/screens.h"

namespace kalip::shell {

// The code page 857 form of a UTF-8 literal of the tables. Converted once
// per literal and kept; the view stays valid for the whole run.
std::string_view screen_text(const char* utf8);

// Date at row 2 column 68, time at row 3 column 69.
void screen_header(Console& console);
// The same at rows 4 and 5.
void result_header(Console& console);
// `words` (UTF-8) in colour 9 at (row, kNoticeColumn), the blinking "...."
// at (row, dots_column), then colour 7 again.
inline constexpr int kNoticeColumn = 25;
void notice(Screen& screen, int row, const char* words, int dots_column);
// "DEVAM İÇİN BİR TUŞA BASINIZ" and the blinking "...." on row 23.
void continue_notice(Screen& screen);
// "LÜTFEN BEKLEYİNİZ" and the blinking "...." on row 25; each line end there
// scrolls rows 1-24 up by one.
void wait_notice(Screen& screen);
// A box (a title's, a menu's items): each line at its row and `column`,
// ending its line.
void draw_box(Screen& screen, int column, std::span<const screens::Line> lines);
// The prompt at (row, 26), the cursor to (row, 40), one key read.
std::string selection_prompt(Console& console, int row);
// What a menu's key chose: the next screen, and the item (from 0) when the
// key matched one.
struct Chosen {
  screens::Next next;
  std::optional<std::size_t> item;
};
// Sets the menu choice from the key and names the chosen screen; a key that
// matches no item names the same menu again.
Chosen menu_dispatch(screens::Numbers& numbers, const screens::Menu& menu, std::string_view key);
// Every prompt of the calculation in order, each value into its number.
void input_form(Console& console, screens::Numbers& numbers, const screens::Calculation& calc);
// The lines of the result box; a formula is evaluated when its line is
// printed. A failing formula throws RunTimeError located at calc.location plus
// the value's index. The values printed, in the box's order.
std::vector<float> result_box(Screen& screen, const screens::Numbers& numbers,
                              const screens::Calculation& calc);
// The timed wait that keeps a result on the screen.
void result_wait(Console& console, int seconds);

// The screens.
Chosen menu_screen(Console& console, screens::Numbers& numbers, const screens::Menu& menu);
screens::Next input_screen(Console& console, screens::Numbers& numbers,
                           const screens::Calculation& calc);
// `drawn`, if given, is called with the values the box printed once the
// screen is drawn, before its wait.
screens::Next result_screen(Console& console, const screens::Numbers& numbers,
                            const screens::Calculation& calc,
                            const std::function<void(std::span<const float>)>& drawn = {});
screens::Next opening_screen(Console& console);
[[noreturn]] void closing_screen(Console& console);

// The frame screens' parts, code page 857.
std::string double_line_rule();
std::string opening_marquee_text();
std::string closing_marquee_text();
// Their messages as a screen that holds still shows them instead of the
// band: whole, a line to a row between the rules (UTF-8).
using StillLines = std::array<const char*, 3>;
StillLines opening_still_lines();
StillLines closing_still_lines();
// The fixed time of one marquee step.
inline constexpr std::int64_t kMarqueeStepUs = 40'000;
// Scrolls `text` through row 12 until a key is polled (the key is consumed).
void marquee(Console& console, std::string_view text);

}  // namespace kalip::shell
