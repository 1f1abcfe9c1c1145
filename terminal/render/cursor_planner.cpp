#include "terminal/render/cursor_planner.h"

#include "terminal/render/cheapest.h"
#include "terminal/render/pen_writer.h"
#include "terminal/render/sequences.h"

namespace kalip::render {

// Writing the cells of terminal columns from..to-1 again as they are:
// possible when they lie in the area and the pen shows every one of them
// right in the set G0 holds.
bool CursorPlanner::overwrite(const State& t, const Row* cells, int from, int to,
                              std::size_t limit, std::string& s) const {
  from -= geometry_.left;
  to -= geometry_.left;
  if (!cells || from < 1 || to - 1 > kCols) return false;
  std::size_t start = s.size();
  for (int c = from; c < to; ++c) {
    const Shown& x = (*cells)[c - 1];
    if (!PenWriter::shows(t.pen, x) || !glyphs_.writes_as_is(x.code, t.g0)) return false;
    s += glyphs_.bytes(x.code);
    if (s.size() - start > limit) return false;
  }
  return true;
}

// The cheapest way along the current row from column `from` (0 unknown)
// to column `c`.
std::string CursorPlanner::column_path(const State& t, const Row* cells, int from, int c) const {
  if (from == c) return {};
  if (c == 1) return "\r";
  Cheapest<std::string> pick({});
  pick.consider([&](std::string& s) { seq::cursor_column(s, c); });
  auto forward = [&](const char* prefix, int a) {
    pick.consider([&](std::string& s) {
      s = prefix;
      seq::cursor_forward(s, c - a);
    });
    pick.consider([&](std::string& s) {
      s = prefix;
      return overwrite(t, cells, a, c, pick.best_bytes(), s);
    });
  };
  forward("\r", 1);
  if (from > 0 && c > from) forward("", from);
  if (from > 0 && c < from) {
    pick.consider([&](std::string& s) { seq::cursor_backward(s, from - c); });
    if (from - c <= 3)
      pick.consider([&](std::string& s) { s.assign(static_cast<std::size_t>(from - c), '\b'); });
  }
  return std::move(pick.best());
}

void CursorPlanner::move(State& t, int r, int c, const Row* cells, std::string& out) const {
  r += geometry_.top;
  c += geometry_.left;
  if (t.row == r && t.col == c) return;
  Cheapest<std::string> pick({});
  pick.consider([&](std::string& s) { seq::cursor_position(s, r, c); });
  if (t.row == r) {
    pick.consider([&](std::string& s) { s = column_path(t, cells, t.col, c); });
  } else if (t.row > 0) {
    int d = r - t.row;
    // Line feeds move straight down: output processing is off.
    if (d > 0 && d <= 4) {
      pick.consider([&](std::string& s) {
        s.assign(1, '\r');
        s.append(static_cast<std::size_t>(d), '\n');
        s += column_path(t, cells, 1, c);
      });
      pick.consider([&](std::string& s) {
        s.assign(static_cast<std::size_t>(d), '\n');
        s += column_path(t, cells, t.col, c);
      });
    }
    pick.consider([&](std::string& s) {
      if (d > 0)
        seq::cursor_down(s, d);
      else
        seq::cursor_up(s, -d);
      s += column_path(t, cells, t.col, c);
    });
    pick.consider([&](std::string& s) {
      seq::line_position(s, r);
      s += column_path(t, cells, t.col, c);
    });
  }
  out += pick.best();
  t.row = r;
  t.col = c;
}

}  // namespace kalip::render
