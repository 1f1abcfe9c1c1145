// The screens of the program as data: menus and calculations are tables
// that one set of pieces draws and one loop runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

// A fixed text on a row. Texts are UTF-8 here and code page 857 on screen.
struct Line {
  int row;
  const char* text;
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

// A menu: title box and item box at `column`, the selection prompt on
// `prompt_row`, and the screen each item leads to (item k is choices[k-1]).
struct Menu {
  const char* name;           // for test messages
  int column = 26;
  std::array<Line, 3> title;  // the title box
  std::vector<Line> items;    // every line of the item box
  int prompt_row = 21;
  std::vector<Next> choices;
};

// One prompt of an input form, with the unit its value is typed in (UTF-8,
// "" for a number without one), which the record of a calculation shows.
struct Prompt {
  int row;
  const char* text;
  Num target;
  const char* unit = nullptr;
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
// the same row, and `unit` is the unit of that value (UTF-8, "" for none).
struct ResultLine {
  int row;
  const char* text;
  Formula value = nullptr;
  const char* unit = nullptr;
};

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
  std::vector<Prompt> prompts;
  bool plain = false;          // prompts without "? "
  // Result screen (column 26); its title is the input screen's unless
  // given.
  std::array<Line, 3> result_title{};
  Notice notice = Notice::Continue;
  std::vector<ResultLine> result_box;
  int wait_seconds = 10;
  const Menu* back = nullptr;  // the menu the calculation was chosen from
  // Where a failing formula is reported; the n-th value adds n.
  std::uint32_t location = 0;

  const std::array<Line, 3>& shown_result_title() const {
    return result_title[0].text ? result_title : input_title;
  }
};

}  // namespace kalip::screens
