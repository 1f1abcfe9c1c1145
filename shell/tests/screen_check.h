// Helpers for screen tests: a console on a fake terminal and clock, and
// cell-by-cell checks of what a screen shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/model/run_time_error.h"
#include "console/console.h"
#include "terminal/model/cp857.h"
#include "terminal/testing/fake_terminal.h"
#include "shell/loop.h"
#include "screens/screens.h"

namespace kalip::testing {

// A text expected at a row and column (UTF-8).
struct Placed {
  int row;
  int col;
  std::string text;
};

// The glyphs of n cells from (row, col), as UTF-8.
inline std::string text_at(const Screen& s, int row, int col, std::size_t n) {
  std::string codes;
  for (std::size_t k = 0; k < n && col + static_cast<int>(k) <= Screen::kCols; ++k)
    codes += static_cast<char>(s.at(row, col + static_cast<int>(k)).code);
  return cp857::to_utf8(codes);
}

inline ::testing::AssertionResult has_text(const Screen& s, int row, int col,
                                           std::string_view utf8) {
  const std::string got = text_at(s, row, col, cp857::text(utf8).size());
  if (got == utf8) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at row " << row << " column " << col << ": \"" << got << "\", expected \"" << utf8
         << "\"";
}

// Every cell of (row, col .. col+n-1) has `attr`.
inline ::testing::AssertionResult has_attr(const Screen& s, int row, int col, int n,
                                           std::uint8_t attr) {
  for (int c = col; c < col + n; ++c) {
    if (s.at(row, c).attr != attr)
      return ::testing::AssertionFailure()
             << "attribute " << int(s.at(row, c).attr) << " at row " << row << " column " << c
             << ", expected " << int(attr);
  }
  return ::testing::AssertionSuccess();
}

// The texts of one piece of a screen followed by those of another.
inline std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The whole screen: the placed texts on blank rows, nothing else.
inline void expect_screen(const Screen& s, const std::vector<Placed>& texts) {
  std::vector<std::string> rows(Screen::kRows, std::string(Screen::kCols, ' '));
  for (const Placed& p : texts) {
    const std::string cp = cp857::text(p.text);
    rows[p.row - 1].replace(p.col - 1, cp.size(), cp);
  }
  for (int r = 1; r <= Screen::kRows; ++r)
    EXPECT_EQ(s.row_text(r), cp857::to_utf8(rows[r - 1].substr(0, Screen::kCols))) << "row " << r;
}

// The frame of every menu: date and time at the top, the prompt on `prompt_row`.
inline std::vector<Placed> menu_frame(const std::string& date, const std::string& time,
                                      int prompt_row = 21) {
  return {{2, 68, date}, {3, 69, time}, {prompt_row, 26, "S E Ç İ M İ N İ Z  [ ]"}};
}

// A console on a fake terminal whose clock starts at 09:30:16 on 12-23-2026,
// running the screens with `main_menu` as the main menu.
class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(const screens::Menu& main_menu) : main_menu_(main_menu) {}

  FakeClock clock;
  FakeTerminal term{clock};
  Console console{term, clock};
  screens::Numbers numbers;

  const Screen& screen() const { return console.screen(); }
  screens::Next run(const screens::Next& n) {
    return shell::run_screen(console, numbers, main_menu_, n);
  }

  // Runs screens from `start` until the program ends; the exit status, or
  // -1 when it did not end that way.
  int run_to_end(const screens::Next& start) {
    try {
      shell::run(console, numbers, main_menu_, start);
    } catch (const ProgramEnd& e) {
      return e.status;
    }
    return -1;
  }

  // The date and time the screens show now.
  std::string date() { return console.date_text(); }
  std::string time() { return console.time_text(); }

  const screens::Menu& main_menu_;
};

}  // namespace kalip::testing
