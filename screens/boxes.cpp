#include "screens/boxes.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace kalip::shell {

namespace {

// The tables keep plain pointers to their texts, and the screen keeps their
// converted forms by address: every built line lives for the whole run, and
// one text built twice is one line.
const char* kept(std::string text) {
  static std::set<std::string> texts;
  return texts.insert(std::move(text)).first->c_str();
}

// One cell per character: every character of the tables is one code page
// 857 byte on the screen.
int cells(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string padded(std::string_view label, int width) {
  std::string s(label);
  s.append(static_cast<std::size_t>(std::max(0, width - cells(label))), ' ');
  return s;
}

std::string fitted(const char* label) { return std::string(" ") + label + " "; }

// A box of `width` inner cells from `row`: a line for each label, a rule
// between each two and rules above and below. A numbered box (a menu's
// items) has the item numbers in a column of their own on the left.
std::vector<Line> box(int row, int width, std::span<const std::string> labels, bool numbered) {
  const auto rule = [&](const char* left, const char* joint, const char* right) {
    std::string s = left;
    if (numbered) s += std::string("═══") + joint;
    for (int k = 0; k < width; ++k) s += "═";
    return kept(s + right);
  };
  std::vector<Line> lines{{row, rule("╔", "╦", "╗")}};
  int k = 0;
  for (const std::string& label : labels) {
    if (k++ > 0) lines.push_back({++row, rule("╠", "╬", "╣")});
    const std::string number = numbered ? " " + std::to_string(k) + " ║" : "";
    lines.push_back({++row, kept("║" + number + padded(label, width) + "║")});
  }
  lines.push_back({++row, rule("╚", "╩", "╝")});
  return lines;
}

std::vector<ResultLine> with_values(const std::vector<Line>& lines,
                                    std::initializer_list<Valued> values) {
  std::vector<ResultLine> out;
  auto value = values.begin();
  // The labels stand on every second line, from the second.
  for (std::size_t i = 0; i < lines.size(); ++i)
    out.push_back({lines[i].row, lines[i].text, i % 2 == 1 ? (value++)->value : nullptr});
  return out;
}

}  // namespace

std::array<Line, 3> title(int row, const char* label) {
  const std::string text = fitted(label);
  return title(row, cells(text), text.c_str());
}

std::array<Line, 3> title(int row, int width, const char* label) {
  const std::string labels[] = {label};
  const std::vector<Line> lines = box(row, width, labels, false);
  return {lines[0], lines[1], lines[2]};
}

std::vector<Line> items(int row, int width, std::initializer_list<const char*> labels) {
  std::vector<std::string> texts;
  for (const char* label : labels) texts.push_back(std::string(" ") + label);
  return box(row, width, texts, true);
}

std::vector<ResultLine> result(int row, const char* label, Formula value) {
  const std::string text = fitted(label);
  return results(row, cells(text), {{text.c_str(), value}});
}

std::vector<ResultLine> results(int row, int width, std::initializer_list<Valued> values) {
  std::vector<std::string> labels;
  for (const Valued& v : values) labels.push_back(v.label);
  return with_values(box(row, width, labels, false), values);
}

}  // namespace kalip::shell
