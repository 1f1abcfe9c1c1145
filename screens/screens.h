// The screens of the program as data: menus and calculations are tables
// that one set of pieces draws and one loop runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "numbers/ext.h"

namespace kalip::screens {

// The cells of the program-wide numbers, named after their first use.
// Every prompt writes one of them; each is 0 at start and never reset.
// Several calculations share a cell under names of their own (see Input).
enum class Num : std::uint8_t {
  MenuChoice,            // also the curling "KATSAYI" coefficient
  ShearStrength,         // also the long side and the curling width
  SheetThickness,
  SecondSheetThickness,
  Edge1, Edge2, Edge3, Edge4, Edge5,
  TotalEdge,
  KnownCuttingForce,     // also the blank-holder surface pressure
  ElasticModulus,
  MomentOfInertia,
  TensileStrength,
  DrawnHeight,
  DrawnDiameter,
  FirstDiameter,
  SecondDiameter,
  DrawingCoefficient,
  ShortSide,             // also the curling angle and the part not curled
  CornerRadius,          // also the curl's radii
  CrankSpeed,
  DrawingDistance,
  Stroke,
  CurledLength,          // the part entering the curl (developed length)
  Count
};

// The cells as the screens write and show them; formulas read them through
// Inputs.
struct Numbers {
  std::array<float, static_cast<std::size_t>(Num::Count)> cells{};
  float& operator[](Num n) { return cells[static_cast<std::size_t>(n)]; }
  float operator[](Num n) const { return cells[static_cast<std::size_t>(n)]; }
};

// A table's list of at most N entries, held in place: the tables are
// constants made while compiling, with nothing built on the heap at start.
// A list longer than N does not compile in a constant table.
template <class T, std::size_t N>
class List {
 public:
  constexpr List() = default;
  constexpr List(std::initializer_list<T> entries) {  // NOLINT: written as a braced list
    for (const T& t : entries) push_back(t);
  }
  constexpr void push_back(const T& t) {
    if (size_ == N) throw "more entries than the table has room for";
    entries_[size_++] = t;
  }
  constexpr const T* begin() const { return entries_.data(); }
  constexpr const T* end() const { return entries_.data() + size_; }
  constexpr const T* data() const { return entries_.data(); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const T& operator[](std::size_t i) const { return entries_[i]; }
  constexpr const T& front() const { return entries_[0]; }
  constexpr const T& back() const { return entries_[size_ - 1]; }
  constexpr operator std::span<const T>() const { return {entries_.data(), size_}; }  // NOLINT
  friend constexpr bool operator==(const List& a, std::span<const T> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  std::array<T, N> entries_{};
  std::size_t size_ = 0;
};

// A label as a record names it: the text without the blanks around it and
// a closing ':'. "SAÇ KALINLIĞI   :" is "SAÇ KALINLIĞI".
constexpr std::string_view bare(std::string_view s) {
  const auto trim = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  s = trim(s);
  if (!s.empty() && s.back() == ':') s = trim(s.substr(0, s.size() - 1));
  return s;
}

// A fixed text on a row. Texts are UTF-8 here and code page 857 on screen.
// A line that names something (a title's, a menu item's) has its label:
// the text inside the box, bare.
struct Line {
  int row;
  const char* text;
  std::string_view label{};
};

struct Menu;
struct Calculation;

// The screens of the program's frame. Next::to(Frame::MainMenu) is the way
// the tables name the main menu, whichever menu the program runs as that.
enum class Frame : std::uint8_t { Opening, MainMenu, Closing };

// The screen that comes next.
struct Next {
  enum class Kind : std::uint8_t { Frame, Menu, Input, Result, End };
  Kind kind = Kind::End;
  Frame frame = Frame::Opening;
  const Menu* menu = nullptr;
  const Calculation* calc = nullptr;

  static constexpr Next to(Frame f) { return Next{Kind::Frame, f, nullptr, nullptr}; }
  static constexpr Next to(const Menu& m) { return Next{Kind::Menu, {}, &m, nullptr}; }
  static constexpr Next input(const Calculation& c) { return Next{Kind::Input, {}, nullptr, &c}; }
  static constexpr Next result(const Calculation& c) { return Next{Kind::Result, {}, nullptr, &c}; }
  static constexpr Next end() { return Next{}; }
  bool operator==(const Next&) const = default;
};

// A menu has an item a digit key, 1 to 9.
inline constexpr std::size_t kMaxItems = 9;

// A menu: title box and item box at `column`, the selection prompt on
// `prompt_row`, and the screen each item leads to (item k is choices[k-1]).
struct Menu {
  const char* name;           // for test messages
  int column = 26;
  std::array<Line, 3> title;  // the title box
  List<Line, kMaxItems * 2 + 1> items;  // every line of the item box
  int prompt_row = 21;
  List<Next, kMaxItems> choices;
};

// One prompt of an input form, with the unit its value is typed in (UTF-8,
// "" for a number without one), which the record of a calculation shows.
struct Prompt {
  int row;
  const char* text;
  Num target;
  const char* unit = nullptr;
  constexpr std::string_view label() const { return bare(text); }
};

// A number as one calculation names it, kept in a cell it may share with
// other calculations: the cells are shared, the names are not. A prompt
// writes the cell.
struct Input {
  Num cell;
  constexpr operator Num() const { return cell; }  // NOLINT: a prompt's target
};

// What a formula reads: its own inputs, each in the extended format, so no
// step of a formula can fall back to single precision.
class Inputs {
 public:
  explicit Inputs(const Numbers& numbers) : numbers_(numbers) {}
  Ext operator[](Input in) const { return numbers_[in.cell]; }

 private:
  const Numbers& numbers_;
};

// A formula: evaluated in the extended format from the numbers its input
// screen has just written.
using Formula = Ext (*)(Inputs);

// A line of the result box; with a formula the value follows the text on
// the same row, `unit` is the unit of that value (UTF-8, "" for none) and
// `label` the value's name inside the box, bare.
struct ResultLine {
  int row;
  const char* text;
  Formula value = nullptr;
  const char* unit = nullptr;
  std::string_view label{};
};

// The lines of a result box: its rules and up to seven values.
inline constexpr std::size_t kMaxResultLines = 15;
using ResultLines = List<ResultLine, kMaxResultLines>;

// A result's formula and the unit of its value.
struct Value {
  Formula formula;
  const char* unit;
};

enum class Notice : std::uint8_t { Continue, Wait };

// Where a failing formula is reported, as the report shows it: segment and
// offset.
constexpr std::uint32_t location(std::uint16_t segment, std::uint16_t offset) {
  return std::uint32_t{segment} << 16 | offset;
}

// An input screen and the result screen that follows it.
struct Calculation {
  const char* name;            // for test messages
  // Input screen.
  int input_column = 26;       // title box and prompts
  std::array<Line, 3> input_title;
  List<Prompt, 8> prompts;
  bool plain = false;          // prompts without "? "
  // Result screen (column 26); its title is the input screen's unless
  // given.
  std::array<Line, 3> result_title{};
  Notice notice = Notice::Continue;
  List<ResultLine, kMaxResultLines> result_box;
  int wait_seconds = 10;
  const Menu* back = nullptr;  // the menu the calculation was chosen from
  // Where a failing formula is reported; the n-th value adds n.
  std::uint32_t location = 0;

  const std::array<Line, 3>& shown_result_title() const {
    return result_title[0].text ? result_title : input_title;
  }
  // The formula of the result box's k-th value, from 0; none past the last.
  Formula formula(std::size_t k) const {
    for (const ResultLine& l : result_box)
      if (l.value && k-- == 0) return l.value;
    return nullptr;
  }
};

}  // namespace kalip::screens
