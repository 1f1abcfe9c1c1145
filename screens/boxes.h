// Builders of the boxes the tables are written with: each border follows
// from the width, so no box line is typed by hand and none can be mistyped.
// The lines are made while compiling and stay in read-only data like any
// literal; a label wider than its box does not compile. Each line that
// names something keeps its label, bare, for the record. Labels are UTF-8;
// widths count screen cells.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "screens/screens.h"

namespace kalip::screens {

namespace box {

// A text as a template argument.
template <std::size_t N>
struct Text {
  char s[N]{};
  constexpr Text(const char (&text)[N]) {  // NOLINT: made from a literal
    for (std::size_t i = 0; i < N; ++i) s[i] = text[i];
  }
  static constexpr std::size_t bytes = N - 1;
  // One cell per character: each is one code page 857 byte on the screen.
  constexpr int cells() const {
    int n = 0;
    for (std::size_t i = 0; i < bytes; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
  }
};

template <std::size_t N>
struct Built {
  char s[N]{};
};

// left, then the label and `fill` up to `width` cells, then right.
template <Text left, Text label, int width, Text fill, Text right>
constexpr auto make() {
  constexpr int pad = width - label.cells();
  static_assert(pad >= 0, "the label is wider than its box");
  Built<left.bytes + label.bytes + static_cast<std::size_t>(pad) * fill.bytes + right.bytes + 1> b;
  std::size_t at = 0;
  for (std::size_t i = 0; i < left.bytes; ++i) b.s[at++] = left.s[i];
  for (std::size_t i = 0; i < label.bytes; ++i) b.s[at++] = label.s[i];
  for (int k = 0; k < pad; ++k)
    for (std::size_t i = 0; i < fill.bytes; ++i) b.s[at++] = fill.s[i];
  for (std::size_t i = 0; i < right.bytes; ++i) b.s[at++] = right.s[i];
  return b;
}

// One definition for each line, whichever table uses it.
template <Text left, Text label, int width, Text fill, Text right>
inline constexpr auto kLine = make<left, label, width, fill, right>();

template <Text left, Text label, int width, Text fill, Text right>
constexpr const char* line() {
  return kLine<left, label, width, fill, right>.s;
}

// The label of that line, bare, in the line's own text.
template <Text left, Text label, int width, Text fill, Text right>
constexpr std::string_view label_of() {
  return bare(std::string_view(kLine<left, label, width, fill, right>.s + left.bytes, label.bytes));
}

// The rules of a box `width` cells wide; a numbered box has the item
// numbers' column on the left.
template <int width, bool numbered>
constexpr const char* top() {
  if constexpr (numbered) return line<"╔═══╦", "", width, "═", "╗">();
  else return line<"╔", "", width, "═", "╗">();
}
template <int width, bool numbered>
constexpr const char* between() {
  if constexpr (numbered) return line<"╠═══╬", "", width, "═", "╣">();
  else return line<"╠", "", width, "═", "╣">();
}
template <int width, bool numbered>
constexpr const char* bottom() {
  if constexpr (numbered) return line<"╚═══╩", "", width, "═", "╝">();
  else return line<"╚", "", width, "═", "╝">();
}

// "║ k ║ " for item k of a menu (at most nine).
template <int k>
constexpr Text<sizeof("║ 1 ║ ")> number() {
  static_assert(k >= 1 && k <= 9, "one key an item");
  Text<sizeof("║ 1 ║ ")> t("║ 1 ║ ");
  t.s[4] = static_cast<char>('0' + k);
  return t;
}

template <int width, Text... labels, std::size_t... k>
constexpr List<Line, kMaxItems * 2 + 1> items(int row, std::index_sequence<k...>) {
  static_assert(sizeof...(labels) <= kMaxItems, "one key an item");
  List<Line, kMaxItems * 2 + 1> lines{{row, top<width, true>()}};
  ((lines.push_back({++row, line<number<static_cast<int>(k) + 1>(), labels, width - 1, " ", "║">(),
                     label_of<number<static_cast<int>(k) + 1>(), labels, width - 1, " ", "║">()}),
    k + 1 < sizeof...(labels) ? lines.push_back({++row, between<width, true>()}) : void()),
   ...);
  lines.push_back({++row, bottom<width, true>()});
  return lines;
}

template <int width, Text... labels, std::size_t... k>
constexpr ResultLines results(int row, const std::array<Value, sizeof...(labels)>& values,
                              std::index_sequence<k...>) {
  ResultLines lines{{row, top<width, false>()}};
  ((lines.push_back({++row, line<"║", labels, width, " ", "║">(), values[k].formula, values[k].unit,
                     label_of<"║", labels, width, " ", "║">()}),
    k + 1 < sizeof...(labels) ? lines.push_back({++row, between<width, false>()}) : void()),
   ...);
  lines.push_back({++row, bottom<width, false>()});
  return lines;
}

}  // namespace box

// A title box on rows row .. row+2: the label between its borders with one
// blank on either side, the rules as wide as that.
template <box::Text label>
constexpr std::array<Line, 3> title(int row) {
  constexpr int width = label.cells() + 2;
  return {{{row, box::top<width, false>()},
           {row + 1, box::line<"║ ", label, width - 2, " ", " ║">(),
            box::label_of<"║ ", label, width - 2, " ", " ║">()},
           {row + 2, box::bottom<width, false>()}}};
}

// The same with the label as it stands, left-aligned in `width` cells.
template <int width, box::Text label>
constexpr std::array<Line, 3> title(int row) {
  return {{{row, box::top<width, false>()},
           {row + 1, box::line<"║", label, width, " ", "║">(), box::label_of<"║", label, width, " ", "║">()},
           {row + 2, box::bottom<width, false>()}}};
}

// A menu's item box from `row`: item k shows "║ k ║", a blank and its label
// left-aligned in a column of `width` cells, with a rule between items.
template <int width, box::Text... labels>
constexpr List<Line, kMaxItems * 2 + 1> items(int row) {
  return box::items<width, labels...>(row, std::make_index_sequence<sizeof...(labels)>{});
}

// A result box on rows row .. row+2 for one value: the label between its
// borders with one blank on either side, the value printed right of it.
// Each value comes with its unit.
template <box::Text label>
constexpr ResultLines result(int row, Value value) {
  constexpr int width = label.cells() + 2;
  return {{row, box::top<width, false>()},
          {row + 1, box::line<"║ ", label, width - 2, " ", " ║">(), value.formula, value.unit,
           box::label_of<"║ ", label, width - 2, " ", " ║">()},
          {row + 2, box::bottom<width, false>()}};
}

// A result box from `row` for several values, each label as it stands,
// left-aligned in `width` cells, with a rule between values.
template <int width, box::Text... labels>
constexpr ResultLines results(int row, const std::array<Value, sizeof...(labels)>& values) {
  return box::results<width, labels...>(row, values, std::make_index_sequence<sizeof...(labels)>{});
}

}  // namespace kalip::screens
