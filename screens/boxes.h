// Builders of the boxes the tables are written with: each border follows
// from the width, so no box line is typed by hand and none can be mistyped.
// Labels are UTF-8; the widths count screen cells.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "screens/screens.h"

namespace kalip::shell {

// A title box on rows row .. row+2: the label between its borders with one
// blank on either side, the rules as wide as that.
std::array<Line, 3> title(int row, const char* label);
// The same with the label as it stands, left-aligned in `width` cells.
std::array<Line, 3> title(int row, int width, const char* label);

// A menu's item box from `row`: item k shows "║ k ║", a blank and its label
// left-aligned in a column of `width` cells, with a rule between items.
std::vector<Line> items(int row, int width, std::initializer_list<const char*> labels);

// A value's line of a result box: its label, and the formula whose value
// the screen prints right of the box.
struct Valued {
  const char* label;
  Formula value;
};

// A result box on rows row .. row+2 for one value, the label between its
// borders with one blank on either side.
std::vector<ResultLine> result(int row, const char* label, Formula value);
// A result box from `row` for several values, each label as it stands,
// left-aligned in `width` cells, with a rule between values.
std::vector<ResultLine> results(int row, int width, std::initializer_list<Valued> values);

}  // namespace kalip::shell
