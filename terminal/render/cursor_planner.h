// Finds the shortest bytes that take the terminal's cursor from where it is
// to a cell: absolute and relative moves, carriage return and line feeds,
// backspaces, or writing the cells in between again.
#pragma once

#include <string>

#include "terminal/render/cells.h"
#include "terminal/render/glyph_table.h"

namespace kalip::render {

class CursorPlanner {
 public:
  CursorPlanner(const GlyphTable& glyphs, const Geometry& geometry)
      : glyphs_(glyphs), geometry_(geometry) {}

  // Moves to row r, column c of the 80 x 25 area; `cells` is what row r
  // shows, or null where it may not be written again. The state holds the
  // terminal's own row and column.
  void move(State& t, int r, int c, const Row* cells, std::string& out) const;

 private:
  std::string column_path(const State& t, const Row* cells, int from, int c) const;
  bool overwrite(const State& t, const Row* cells, int from, int to, std::size_t limit,
                 std::string& s) const;

  const GlyphTable& glyphs_;
  const Geometry& geometry_;
};

}  // namespace kalip::render
