#include "terminal/render/row_painter.h"

#include "terminal/render/cheapest.h"
#include "terminal/render/sequences.h"

namespace kalip::render {

void RowPainter::put(State& t, int r, int c, const Shown& s, Row& cur, std::string& out) const {
  cursor_.move(t, r, c, &cur, out);
  pen_.set(t, s, out);
  glyphs_.write(s.code, t.g0, out);
  cur[c - 1] = s;
  // Autowrap is off; at the terminal's last column the cursor stays, but
  // not every terminal agrees on where.
  c += geometry_.left;
  t.col = c == geometry_.cols ? 0 : c + 1;
}

// A run of changed blanks from column c: erased in one go where that is
// shorter than writing them. On success c is the column after the run.
bool RowPainter::erase_run(State& t, int r, const Row& tgt, Row& cur, int& c,
                           std::string& out) const {
  std::int32_t bg = tgt[c - 1].bg;
  int e = c;
  while (e < kCols && is_blank_in(tgt[e], bg) && !(tgt[e] == cur[e])) ++e;
  int n = e - c + 1;
  if (n < 5) return false;
  int next = e + 1;
  while (next <= kCols && tgt[next - 1] == cur[next - 1]) ++next;
  std::string ech;
  seq::erase_chars(ech, n);
  std::size_t cost = ech.size();
  if (next <= kCols) {
    std::string skip;
    seq::cursor_forward(skip, next - c);
    cost += skip.size();
  }
  if (cost >= static_cast<std::size_t>(n)) return false;
  cursor_.move(t, r, c, &cur, out);
  pen_.set_background(t, bg, out);
  out += ech;
  for (int x = c; x <= e; ++x) cur[x - 1] = tgt[x - 1];
  c = e + 1;
  return true;
}

// Erases from column c to the area's end: to the line's end where nothing
// lies right of the area.
void RowPainter::erase_to_end(int c, std::string& out) const {
  if (geometry_.full_width())
    seq::erase_line(out);
  else
    seq::erase_chars(out, kCols - c + 1);
}

void RowPainter::walk(State& t, int r, const Row& tgt, Row& cur, int c, bool try_erase,
                      std::string& out) const {
  for (;;) {
    while (c <= kCols && tgt[c - 1] == cur[c - 1]) ++c;
    if (c > kCols) return;

    if (try_erase && tgt[c - 1].fg == kNoFg) {
      // The rest of the row is blank: erase to its end, or go on cell by cell.
      std::int32_t bg = tgt[c - 1].bg;
      bool tail = true;
      for (int x = c; x <= kCols && tail; ++x) tail = is_blank_in(tgt[x - 1], bg);
      if (tail) {
        Cheapest<Trial> pick({t, cur, {}});
        pick.consider([&](Trial& x) {
          cursor_.move(x.st, r, c, &x.row, x.out);
          pen_.set_background(x.st, bg, x.out);
          erase_to_end(c, x.out);
          for (int k = c; k <= kCols; ++k) x.row[k - 1] = tgt[k - 1];
        });
        pick.consider([&](Trial& x) { walk(x.st, r, tgt, x.row, c, false, x.out); });
        t = pick.best().st, cur = pick.best().row, out += pick.best().out;
        return;
      }
    }
    if (tgt[c - 1].fg == kNoFg && erase_run(t, r, tgt, cur, c, out)) continue;
    put(t, r, c, tgt[c - 1], cur, out);
    ++c;
  }
}

// The row's text moved sideways (a scrolling band): delete or insert a few
// characters where the change begins, then mend what is left. Beside a
// margin on the right, characters deleted in the area are inserted again
// at its end, which puts the margin back; inserting is left out there.
void RowPainter::shifts(Cheapest<Trial>& pick, int r, const Row& tgt, const Row& cur) const {
  const Shown blank = blank_in(colour0_);
  auto shifted = [&](int at, auto&& emit, auto&& cell) {
    pick.consider([&](Trial& x) {
      cursor_.move(x.st, r, at, &x.row, x.out);
      pen_.set_background(x.st, colour0_, x.out);
      emit(x);
      for (int k = at; k <= kCols; ++k) x.row[k - 1] = cell(k);
      walk(x.st, r, tgt, x.row, 1, true, x.out);
    });
  };
  int a = 1;
  while (tgt[a - 1] == cur[a - 1]) ++a;
  int same_here = 0;
  for (int x = a; x <= kCols; ++x) same_here += tgt[x - 1] == cur[x - 1];
  for (int k = 1; k <= 4 && a + k <= kCols; ++k) {
    int left = 0, right = 0;
    for (int x = a; x + k <= kCols; ++x) left += tgt[x - 1] == cur[x + k - 1];
    for (int x = a + k; x <= kCols; ++x) right += tgt[x - 1] == cur[x - k - 1];
    if (left > same_here + 3) {
      // Deleting further left is the same where the cells there repeat
      // (the blanks before a band), and may be reached more cheaply.
      int p = a;
      while (p > 1 && cur[p - 2] == cur[p - 2 + k]) --p;
      auto del = [&](Trial& x) {
        seq::delete_chars(x.out, k);
        if (geometry_.full_width()) return;
        cursor_.move(x.st, r, kCols + 1 - k, nullptr, x.out);
        seq::insert_chars(x.out, k);
      };
      auto pulled = [&](int x) { return x + k <= kCols ? cur[x + k - 1] : blank; };
      shifted(a, del, pulled);
      if (p < a) shifted(p, del, pulled);
    }
    // Inserting pushes the row's last cells off the terminal's edge.
    if (geometry_.full_width() && right > same_here + 3)
      shifted(
          a, [&](Trial& x) { seq::insert_chars(x.out, k); },
          [&](int x) { return x - k >= a ? cur[x - k - 1] : blank; });
  }
}

void RowPainter::paint(State& t, int r, const Row& tgt, Row& cur, std::string& out) const {
  if (tgt == cur) return;
  Cheapest<Trial> pick({t, cur, {}});
  pick.consider([&](Trial& x) { walk(x.st, r, tgt, x.row, 1, true, x.out); });
  // Clearing the row first, then writing what is not blank.
  pick.consider([&](Trial& x) {
    cursor_.move(x.st, r, 1, &x.row, x.out);
    pen_.set_background(x.st, colour0_, x.out);
    erase_to_end(1, x.out);
    x.row.fill(blank_in(colour0_));
    walk(x.st, r, tgt, x.row, 1, true, x.out);
  });
  shifts(pick, r, tgt, cur);
  t = pick.best().st, cur = pick.best().row, out += pick.best().out;
}

}  // namespace kalip::render
