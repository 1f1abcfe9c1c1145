#include "terminal/render/renderer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "terminal/model/cp857.h"
#include "terminal/render/cells.h"
#include "terminal/render/cheapest.h"
#include "terminal/render/colour_map.h"
#include "terminal/render/cursor_planner.h"
#include "terminal/render/glyph_table.h"
#include "terminal/render/pen_writer.h"
#include "terminal/render/row_painter.h"
#include "terminal/render/sequences.h"
#include "terminal/render/terminal_modes.h"

namespace kalip {
namespace {

using namespace render;

// The notice of a window too small, and on its second row how to go on.
constexpr std::string_view kNotice = kSizeNotice;
constexpr std::string_view kNoticeHint = "Pencereyi büyütün ya da terminali 25 satırla başlatın.";

// The parts that draw one frame, in the colours of its palette.
struct Painters {
  ColourMap colours;
  PenWriter pen;
  CursorPlanner cursor;
  RowPainter rows;
  Painters(const TermCaps& caps, const GlyphTable& glyphs, const Palette& palette,
           const Geometry& geometry)
      : colours(caps, palette),
        pen(caps, colours),
        cursor(glyphs, geometry),
        rows(glyphs, pen, cursor, geometry, colours.shade(0)) {}
  Painters(const Painters&) = delete;
  Painters& operator=(const Painters&) = delete;
  std::int32_t colour0() const { return colours.shade(0); }
};

// One cell of the model as the terminal is to show it.
Shown shown_of(const Cell& cell, const GlyphTable& glyphs, const ColourMap& colours,
               bool linux_console) {
  Shown s;
  s.code = glyphs.canon(cell.code);
  s.bg = colours.shade((cell.attr >> 4) & 7);
  if (glyphs.blank(cell.code)) {
    s.fg = kNoFg;
  } else {
    s.fg = colours.shade(cell.attr & 15);
    // The framebuffer console shows blinking as a bright background.
    s.blink = (cell.attr & 0x80) != 0 && !linux_console;
  }
  return s;
}

// One way of drawing a frame, tried out before it is chosen.
// A grid on the heap. Each way of drawing a frame works on its own copy of
// what the terminal shows; on the stack those copies would make a frame
// need some hundred kilobytes of it.
class HeapGrid {
 public:
  HeapGrid(const Grid& g) : g_(std::make_unique<Grid>(g)) {}  // NOLINT: a grid's copy
  HeapGrid(const HeapGrid& o) : g_(std::make_unique<Grid>(*o.g_)) {}
  HeapGrid& operator=(const HeapGrid& o) {
    *g_ = *o.g_;
    return *this;
  }
  HeapGrid(HeapGrid&&) noexcept = default;
  HeapGrid& operator=(HeapGrid&&) noexcept = default;
  ~HeapGrid() = default;

  Row& operator[](std::size_t i) { return (*g_)[i]; }
  const Row& operator[](std::size_t i) const { return (*g_)[i]; }
  Row* begin() { return g_->data(); }
  Row* end() { return g_->data() + g_->size(); }
  const Grid& grid() const { return *g_; }

 private:
  std::unique_ptr<Grid> g_;
};

struct Attempt {
  State st;
  HeapGrid grid;
  std::string out;
};

// The rows 1..bottom of `shown` moved up (k > 0) or down (k < 0) by |k|
// rows: how many rows that would put right that are wrong now.
int scroll_gain(const Grid& target, const Grid& shown, int bottom, int k) {
  int gain = 0;
  for (int r = 1; r <= bottom; ++r) {
    int from = r + k;
    if (from < 1 || from > bottom) continue;
    if (target[r - 1] == shown[from - 1] && !(target[r - 1] == shown[r - 1])) ++gain;
  }
  return gain;
}

// Scrolls rows 1..bottom of the area by k with a scroll region and line
// deletion or insertion. The new rows are blanks across the terminal's
// width: in colour 0 where that is the area's, in the terminal's own
// colours where the window has margins beside it.
// The Linux console knows no SU and SD: there the cursor goes to the
// region's first row for DL or IL.
void scroll(const Painters& p, const Geometry& g, bool su, Attempt& at, int bottom, int k) {
  const std::int32_t fill = g.full_width() ? p.colour0() : kDefault;
  p.pen.set_background(at.st, fill, at.out);
  bool region = g.top > 0 || g.top + bottom < g.rows;
  if (region) {
    seq::scroll_region(at.out, g.top + 1, g.top + bottom);
    at.st.row = at.st.col = 0;
  }
  if (su) {
    if (k > 0)
      seq::scroll_up(at.out, k);
    else
      seq::scroll_down(at.out, -k);
  } else {
    p.cursor.move(at.st, 1, 1, nullptr, at.out);
    if (k > 0)
      seq::delete_lines(at.out, k);
    else
      seq::insert_lines(at.out, -k);
  }
  if (region) {
    seq::reset_scroll_region(at.out);
    at.st.row = at.st.col = 0;
  }
  const HeapGrid before = at.grid;
  for (int r = 1; r <= bottom; ++r) {
    int from = r + k;
    if (from >= 1 && from <= bottom)
      at.grid[r - 1] = before[from - 1];
    else
      at.grid[r - 1].fill(blank_in(fill));
  }
}

}  // namespace

struct Renderer::Impl {
  TermCaps caps;
  Geometry geometry;
  GlyphTable glyphs;
  std::string notice, hint;  // code page 857

  // What the terminal shows.
  Grid copy{};
  bool copy_known = false;
  State st;
  TerminalModes modes;
  std::array<std::int32_t, 16> console_colours{};  // Linux console, -1 unknown
  bool notice_shown = false;
  bool margins_unknown = false;  // someone else may have set a scroll region
  bool line_drawing_ever = false;  // G0 may have been switched

  explicit Impl(TermCaps c)
      : caps(std::move(c)), glyphs(caps), notice(cp857::text(kNotice)),
        hint(cp857::text(kNoticeHint)), modes(caps) {
    line_drawing_ever = glyphs.uses_line_drawing();
    reset_knowledge();
  }

  void reset_knowledge() {
    copy_known = false;
    st = State{};
    modes.forget();
    console_colours.fill(kUnknown);
    notice_shown = false;
  }

  void draw_notice(std::string& out) {
    modes.hide_cursor(out);
    seq::sgr(out, "0");
    seq::erase_display(out);
    seq::cursor_position(out, 1, 1);
    const std::string* lines[] = {&notice, &hint};
    for (int row = 1; row <= 2 && row <= geometry.rows; ++row) {
      const std::string& line = *lines[row - 1];
      if (row > 1) seq::cursor_position(out, row, 1);
      for (std::size_t i = 0; i < line.size() && static_cast<int>(i) < geometry.cols; ++i)
        glyphs.write(static_cast<std::uint8_t>(line[i]), st.g0, out);
    }
    copy_known = false;
    G0 g0 = st.g0;
    st = State{};
    st.g0 = g0;
    st.pen.known = true;
    notice_shown = true;
  }

  // The rows, then the cursor. A hidden cursor is parked on the cell the
  // screen names for a reader, and that row is written last: readers speak
  // the cursor's line, and what they hear last is what was written last.
  void draw(const Painters& p, const Grid& target, const Screen& screen, Attempt& at) const {
    const Place parked = screen.cursor_visible ? Place{} : screen.reader_cell();
    for (int r = 1; r <= kRows; ++r)
      if (r != parked.row) p.rows.paint(at.st, r, target[r - 1], at.grid[r - 1], at.out);
    if (parked) {
      const int r = parked.row;
      p.rows.paint(at.st, r, target[r - 1], at.grid[r - 1], at.out);
      p.cursor.move(at.st, r, parked.col, &at.grid[r - 1], at.out);
    } else if (screen.cursor_visible) {
      int r = screen.row(), c = std::min(screen.col(), kCols);
      p.cursor.move(at.st, r, c, &at.grid[r - 1], at.out);
    }
  }

  // Change what is there; or scroll it first; or clear everything and draw
  // what is not blank. The shortest wins.
  void frame(const Screen& screen, std::string& out) {
    if (!geometry.fits()) {
      if (!notice_shown) draw_notice(out);
      return;
    }
    if (!screen.cursor_visible) modes.hide_cursor(out);
    if (caps.linux_console) console_palette(screen.palette(), console_colours, out);
    if (line_drawing_ever && !glyphs.uses_line_drawing() && st.g0 != G0::Ascii) {
      seq::line_drawing_off(out);  // left from a set that needed it
      st.g0 = G0::Ascii;
    }

    const Painters p(caps, glyphs, screen.palette(), geometry);
    HeapGrid wanted = copy;  // every cell is set below
    std::size_t lower_bound = 4;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        wanted[r - 1][c - 1] = shown_of(screen.at(r, c), glyphs, p.colours, caps.linux_console);
        lower_bound += wanted[r - 1][c - 1].fg == kNoFg ? 0 : 1;
      }
    const Grid& target = wanted.grid();

    Cheapest<Attempt> pick({st, copy, {}});
    if (copy_known) {
      pick.consider([&](Attempt& at) { draw(p, target, screen, at); });
      if (pick.best_bytes() > 16) try_scroll(p, target, screen, pick);
    }
    if (!pick.found() || pick.best_bytes() > lower_bound)
      pick.consider([&](Attempt& at) {
        clear(p, at);
        draw(p, target, screen, at);
      });
    commit(pick.best(), out);
    if (screen.cursor_visible) modes.show_cursor(screen.cursor_shape, out);
  }

  // Clears the terminal: the area in colour 0, the rest of the window in
  // the terminal's own colours.
  void clear(const Painters& p, Attempt& at) const {
    if (margins_unknown) seq::reset_scroll_region(at.out);
    if (!geometry.full_width()) {
      // Left and right of the area too: its rows are painted cell by cell.
      p.pen.set_background(at.st, kDefault, at.out);
      seq::erase_display(at.out);
      for (Row& row : at.grid) row.fill(blank_in(kDefault));
      return;
    }
    p.pen.set_background(at.st, p.colour0(), at.out);
    seq::erase_display(at.out);
    for (Row& row : at.grid) row.fill(blank_in(p.colour0()));
    if (geometry.top > 0) {
      p.cursor.move(at.st, 0, kCols, nullptr, at.out);
      p.pen.set_background(at.st, kDefault, at.out);
      seq::erase_above(at.out);
    }
    if (geometry.top + kRows < geometry.rows) {
      p.cursor.move(at.st, kRows + 1, 1, nullptr, at.out);
      p.pen.set_background(at.st, kDefault, at.out);
      seq::erase_below(at.out);
    }
  }

  // The scroll that puts the most rows right, if any.
  void try_scroll(const Painters& p, const Grid& target, const Screen& screen,
                  Cheapest<Attempt>& pick) const {
    int best_gain = 0, best_bottom = 0, best_k = 0;
    for (int bottom : {Screen::kScrollRows, kRows})
      for (int k = -12; k <= 12; ++k) {
        if (k == 0) continue;
        int gain = scroll_gain(target, copy, bottom, k);
        if (gain > best_gain) best_gain = gain, best_bottom = bottom, best_k = k;
      }
    if (best_gain == 0) return;
    pick.consider([&](Attempt& at) {
      scroll(p, geometry, !caps.linux_console, at, best_bottom, best_k);
      draw(p, target, screen, at);
    });
  }

  void commit(Attempt& at, std::string& out) {
    if (!copy_known) margins_unknown = false;
    st = at.st;
    copy = at.grid.grid();
    copy_known = true;
    out += at.out;
  }
};

Renderer::Renderer(TermCaps caps) : impl_(std::make_unique<Impl>(std::move(caps))) {}
Renderer::~Renderer() = default;

void Renderer::resize(int rows, int cols) {
  impl_->geometry = Geometry::centred(rows, cols);
  impl_->reset_knowledge();
}

void Renderer::invalidate() {
  impl_->reset_knowledge();
  impl_->margins_unknown = true;
}

void Renderer::frame(const Screen& screen, std::string& out) { impl_->frame(screen, out); }

void Renderer::enter(std::string& out) {
  impl_->reset_knowledge();
  impl_->modes.enter(out);
  impl_->margins_unknown = false;
  impl_->st.pen.known = true;
  if (impl_->glyphs.uses_line_drawing()) {
    seq::line_drawing_off(out);
    impl_->st.g0 = G0::Ascii;
  }
}

void Renderer::leave(std::string& out) {
  if (impl_->line_drawing_ever) seq::line_drawing_off(out);
  impl_->modes.leave(out);
}

void Renderer::set_charset(TermCaps::Charset charset, std::shared_ptr<const GlyphEncoder> encoder) {
  impl_->caps.charset = charset;
  impl_->caps.encoder = std::move(encoder);
  impl_->glyphs = GlyphTable(impl_->caps);
  impl_->line_drawing_ever = impl_->line_drawing_ever || impl_->glyphs.uses_line_drawing();
  impl_->copy_known = false;
}

const TermCaps& Renderer::caps() const { return impl_->caps; }

}  // namespace kalip
