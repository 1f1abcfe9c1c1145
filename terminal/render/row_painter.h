// Brings one row of the terminal from what it shows to what it should
// show: cell by cell, erasing runs of blanks, clearing the row first, or
// shifting its text sideways where it moved. The shortest wins.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/render/cells.h"
#include "terminal/render/cheapest.h"
#include "terminal/render/cursor_planner.h"
#include "terminal/render/glyph_table.h"
#include "terminal/render/pen_writer.h"

namespace kalip::render {

class RowPainter {
 public:
  // `colour0` is the terminal colour of colour number 0.
  RowPainter(const GlyphTable& glyphs, const PenWriter& pen, const CursorPlanner& cursor,
             const Geometry& geometry, std::int32_t colour0)
      : glyphs_(glyphs), pen_(pen), cursor_(cursor), geometry_(geometry), colour0_(colour0) {}

  // Row r of the area shows `cur` and should show `tgt`. Nothing right of
  // the area is changed.
  void paint(State& t, int r, const Row& tgt, Row& cur, std::string& out) const;

 private:
  struct Trial {
    State st;
    Row row;
    std::string out;
  };

  void walk(State& t, int r, const Row& tgt, Row& cur, int c, bool try_erase,
            std::string& out) const;
  bool erase_run(State& t, int r, const Row& tgt, Row& cur, int& c, std::string& out) const;
  void erase_to_end(int c, std::string& out) const;
  void put(State& t, int r, int c, const Shown& s, Row& cur, std::string& out) const;
  void shifts(Cheapest<Trial>& pick, int r, const Row& tgt, const Row& cur) const;

  const GlyphTable& glyphs_;
  const PenWriter& pen_;
  const CursorPlanner& cursor_;
  const Geometry& geometry_;
  std::int32_t colour0_;
};

}  // namespace kalip::render
