// Checks shared by the tests of the die families: the shape of the boxes
// in the tables, and a console on a fake terminal for running their
// screens (the screen comparison is the one of the shell's screen tests).
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "terminal/model/cp857.h"
#include "terminal/model/run_time_error.h"
#include "terminal/testing/fake_terminal.h"
#include "dies/main_menu.h"
#include "shell/loop.h"
#include "screens/screens.h"
#include "shell/tests/screen_check.h"

namespace kalip::dies::checks {

// Width on the screen: one cell per code page 857 character.
inline int cells(const char* utf8) { return static_cast<int>(cp857::text(utf8).size()); }

inline std::string_view first_chars(const std::string& cp, std::size_t n) {
  return std::string_view(cp).substr(0, n);
}

// A title box has one line between its rules, a menu's item box numbered
// items with rules between them, a result box values with rules between.
enum class BoxKind { Title, Items, Values };

// A box: lines on consecutive rows from `first_row`, all of one width, with
// the border characters where they belong.
inline void expect_box(std::span<const screens::Line> lines, int first_row, BoxKind kind) {
  ASSERT_GE(lines.size(), 3u);
  if (kind == BoxKind::Title) {
    EXPECT_EQ(lines.size(), 3u);
  }
  EXPECT_EQ(lines.size() % 2, 1u);
  const bool numbered = kind == BoxKind::Items;
  const int width = cells(lines.front().text);
  const std::string top = cp857::text(numbered ? "╔═══╦" : "╔");
  const std::string between = cp857::text(numbered ? "╠═══╬" : "╠");
  const std::string bottom = cp857::text(numbered ? "╚═══╩" : "╚");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].text);
    const std::string cp = cp857::text(lines[i].text);
    EXPECT_EQ(lines[i].row, first_row + static_cast<int>(i));
    EXPECT_EQ(static_cast<int>(cp.size()), width);
    EXPECT_EQ(cp.find('?'), std::string::npos) << "a character outside the code page";
    if (i == 0) {
      EXPECT_EQ(first_chars(cp, top.size()), top);
      EXPECT_EQ(cp.back(), cp857::text("╗").front());
    } else if (i + 1 == lines.size()) {
      EXPECT_EQ(first_chars(cp, bottom.size()), bottom);
      EXPECT_EQ(cp.back(), cp857::text("╝").front());
    } else if (i % 2 == 0) {
      EXPECT_EQ(first_chars(cp, between.size()), between);
      EXPECT_EQ(cp.back(), cp857::text("╣").front());
    } else {
      const std::string left = numbered ? cp857::text("║ ") + char('0' + (i + 1) / 2) + cp857::text(" ║")
                                        : cp857::text("║");
      EXPECT_EQ(first_chars(cp, left.size()), left);
      EXPECT_EQ(cp.back(), cp857::text("║").front());
    }
  }
}

inline void expect_menu(const screens::Menu& m, int title_row, int item_row, int prompt_row) {
  SCOPED_TRACE(m.name);
  EXPECT_EQ(m.column, 26);
  expect_box(m.title, title_row, BoxKind::Title);
  EXPECT_EQ(m.items.size(), 2 * m.choices.size() + 1);
  expect_box(m.items, item_row, BoxKind::Items);
  EXPECT_EQ(m.prompt_row, prompt_row);
  EXPECT_LT(m.items.back().row, m.prompt_row);
}

// What a calculation's screens must hold besides its texts.
struct CalcShape {
  const screens::Calculation* calc;
  const screens::Menu* back;
  int input_column;
  int first_prompt_row;
  std::vector<screens::Num> targets;  // in prompt order
  int value_column;                 // where the results start, right of the box
  std::size_t values = 1;
  bool plain = false;
  screens::Notice notice = screens::Notice::Continue;
  int wait_seconds = 10;
  bool aligned = true;  // the typed numbers line up in one column
};

inline void expect_calculation(const CalcShape& c) {
  const screens::Calculation& calc = *c.calc;
  SCOPED_TRACE(calc.name);
  EXPECT_EQ(calc.input_column, c.input_column);
  expect_box(calc.input_title, 7, BoxKind::Title);
  expect_box(calc.shown_result_title(), 7, BoxKind::Title);
  EXPECT_EQ(calc.plain, c.plain);
  EXPECT_EQ(calc.notice, c.notice);
  EXPECT_EQ(calc.wait_seconds, c.wait_seconds);
  EXPECT_EQ(calc.back, c.back);
  EXPECT_NE(calc.location, 0u);

  ASSERT_EQ(calc.prompts.size(), c.targets.size());
  for (std::size_t i = 0; i < calc.prompts.size(); ++i) {
    SCOPED_TRACE(calc.prompts[i].text);
    EXPECT_EQ(calc.prompts[i].row, c.first_prompt_row + static_cast<int>(i));
    EXPECT_EQ(calc.prompts[i].target, c.targets[i]);
    if (c.aligned) {
      EXPECT_EQ(cells(calc.prompts[i].text), cells(calc.prompts[0].text));
    }
    EXPECT_EQ(calc.prompts[i].text[std::string_view(calc.prompts[i].text).size() - 1], ':');
  }

  std::vector<screens::Line> box;
  for (const screens::ResultLine& l : calc.result_box) box.push_back({l.row, l.text});
  expect_box(box, 10, BoxKind::Values);
  ASSERT_EQ(calc.result_box.size(), 2 * c.values + 1);
  for (std::size_t i = 0; i < calc.result_box.size(); ++i) {
    // A value on every line between two rules, right of the box.
    EXPECT_EQ(calc.result_box[i].value != nullptr, i % 2 == 1) << "line " << i;
    if (calc.result_box[i].value) {
      EXPECT_EQ(26 + cells(calc.result_box[i].text), c.value_column);
    }
  }
}

// Walks a menu: every calculation it offers returns to it.
inline void expect_results_return(const screens::Menu& m) {
  for (const screens::Next& n : m.choices) {
    if (n.kind == screens::Next::Kind::Input) {
      EXPECT_EQ(n.calc->back, &m) << n.calc->name << " chosen from " << m.name;
    }
  }
}

// A console on a fake terminal, with the program-wide numbers, running the
// program's screens.
struct Rig {
  kalip::testing::FakeClock clock;
  kalip::testing::FakeTerminal term{clock};
  Console console{term, clock};
  screens::Numbers numbers;

  screens::Next run(const screens::Next& screen) {
    return shell::run_screen(console, numbers, dies::main_menu(), screen);
  }
  // Runs screens from `start` until the program ends; the exit status, or
  // -1 when it did not end that way.
  int run_to_end(const screens::Next& start) {
    try {
      shell::run(console, numbers, dies::main_menu(), start);
    } catch (const ProgramEnd& e) {
      return e.status;
    }
    return -1;
  }
  const Screen& screen() const { return console.screen(); }
};

// One row as the screen shows it: blanks, `text` from `column`, blanks.
inline std::string row_of(int column, std::string_view utf8) {
  std::string cp(static_cast<std::size_t>(column - 1), ' ');
  cp += cp857::text(utf8);
  cp.resize(Screen::kCols, ' ');
  return cp857::to_utf8(cp);
}

// Texts of a whole screen; every cell not named must be blank.
using Expected = kalip::testing::Placed;
using kalip::testing::expect_screen;
using kalip::testing::has_attr;
using kalip::testing::has_text;

// The date and time a screen header (row 2) or result header (row 4) shows
// when drawn now.
inline std::vector<Expected> header(Rig& rig, int row) {
  const LocalTime t = rig.clock.local_now();
  return {{row, 68, date_text(t)}, {row + 1, 69, time_text(t)}};
}

inline std::vector<Expected> continue_notice() {
  return {{23, 25, "DEVAM İÇİN BİR TUŞA BASINIZ   ...."}};
}

}  // namespace kalip::dies::checks
