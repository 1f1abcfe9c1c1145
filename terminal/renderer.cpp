#include "terminal/renderer.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "terminal/cp857.h"

namespace kalip {
namespace {

constexpr int kRows = Screen::kRows;
constexpr int kCols = Screen::kCols;

// Colour values as the terminal is asked for them: an ANSI index (0-15), an
// xterm-256 index or 0xRRGGBB, depending on the mode. Negative values are
// states, never colours.
constexpr std::int32_t kUnknown = -1;
constexpr std::int32_t kDefault = -2;  // after SGR 0: the terminal's own
constexpr std::int32_t kNoFg = -3;     // a blank cell: any foreground will do

// One cell as the terminal shows it. Blanks keep only their background:
// their foreground and blinking cannot be seen.
struct Shown {
  std::uint8_t code = 32;
  bool blink = false;
  std::int32_t fg = kUnknown;
  std::int32_t bg = kUnknown;
  bool operator==(const Shown&) const = default;
};
using Row = std::array<Shown, kCols>;
using Grid = std::array<Row, kRows>;

struct Pen {
  bool known = false;  // false: attributes unknown, the next SGR resets
  std::int32_t fg = kDefault;
  std::int32_t bg = kDefault;
  bool blink = false;
  bool bold = false;  // the Linux console's bright foreground
};

// What the renderer knows of the terminal's cursor and pen. Row or column
// 0 is unknown.
struct State {
  int row = 0, col = 0;
  Pen pen;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb ega_rgb(std::uint8_t v) {
  auto ch = [v](int two_thirds, int one_third) {
    return ((v >> two_thirds) & 1) * 0xAA + ((v >> one_third) & 1) * 0x55;
  };
  return {ch(2, 5), ch(1, 4), ch(0, 3)};
}

std::int32_t pack(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

int dist2(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The 16 ANSI colours in ANSI order, as the PC showed them.
constexpr std::array<Rgb, 16> kAnsiRgb = {{{0, 0, 0},
                                           {0xAA, 0, 0},
                                           {0, 0xAA, 0},
                                           {0xAA, 0x55, 0},
                                           {0, 0, 0xAA},
                                           {0xAA, 0, 0xAA},
                                           {0, 0xAA, 0xAA},
                                           {0xAA, 0xAA, 0xAA},
                                           {0x55, 0x55, 0x55},
                                           {0xFF, 0x55, 0x55},
                                           {0x55, 0xFF, 0x55},
                                           {0xFF, 0xFF, 0x55},
                                           {0x55, 0x55, 0xFF},
                                           {0xFF, 0x55, 0xFF},
                                           {0x55, 0xFF, 0xFF},
                                           {0xFF, 0xFF, 0xFF}}};

// Ties go to the brighter colour, so a dark colour that is not black (the
// dark blue of value 8) does not fall to black.
std::int32_t nearest_ansi(Rgb c) {
  int best = 0, best_d = 1 << 30, best_sum = -1;
  for (int i = 0; i < 16; ++i) {
    int d = dist2(c, kAnsiRgb[i]);
    int sum = kAnsiRgb[i].r + kAnsiRgb[i].g + kAnsiRgb[i].b;
    if (d < best_d || (d == best_d && sum > best_sum)) best = i, best_d = d, best_sum = sum;
  }
  return best;
}

// The colour cube and grey ramp of the 256-colour palette; the first 16
// entries are left out, their RGB depends on the terminal's settings.
std::int32_t nearest_256(Rgb c) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  int best = 16, best_d = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    Rgb e;
    if (i < 232) {
      int k = i - 16;
      e = {kLevel[k / 36], kLevel[(k / 6) % 6], kLevel[k % 6]};
    } else {
      int g = 8 + 10 * (i - 232);
      e = {g, g, g};
    }
    int d = dist2(c, e);
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

// Colour numbers count blue as bit 0, ANSI indexes count red: swap the two.
int ansi_of(int colour) { return (colour & 0xA) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

void add_num(std::string& s, int n) {
  char buf[12];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) s += buf[--len];
}

// CSI with one count, the count left out where it is 1.
void csi_n(std::string& s, int n, char final) {
  s += "\x1b[";
  if (n != 1) add_num(s, n);
  s += final;
}

void cup(std::string& s, int r, int c) {
  s += "\x1b[";
  if (r != 1 || c != 1) {
    if (r != 1) add_num(s, r);
    if (c != 1) {
      s += ';';
      add_num(s, c);
    }
  }
  s += 'H';
}

bool clean_bytes(std::string_view s) {
  for (char ch : s) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return !s.empty();
}

std::string upper_alnum(std::string_view s) {
  std::string r;
  for (char ch : s)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      r += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return r;
}

constexpr std::string_view kNotice = "Pencere en az 80 × 25 olmalı";

}  // namespace

TermCaps TermCaps::from_environment() {
  TermCaps caps;
  const char* term_env = std::getenv("TERM");
  const char* colorterm_env = std::getenv("COLORTERM");
  std::string_view term = term_env ? term_env : "";
  std::string_view colorterm = colorterm_env ? colorterm_env : "";

  caps.linux_console = term == "linux" || term.starts_with("linux-");
  if (caps.linux_console) {
    caps.colour = Colour::Ansi16;  // exact colours come from its palette
  } else if (colorterm == "truecolor" || colorterm == "24bit") {
    caps.colour = Colour::TrueColour;
  } else if (term.find("256color") != std::string_view::npos) {
    caps.colour = Colour::Indexed256;
  } else {
    caps.colour = Colour::Ansi16;
  }
  caps.cursor_style = !(term.empty() || term == "dumb" || term.starts_with("vt") ||
                        term == "ansi" || term.starts_with("cons"));

  // The code set of the user's locale, without touching the program's own.
  std::string codeset;
  if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    codeset = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
  } else {
    codeset = nl_langinfo(CODESET);
  }
  std::string key = upper_alnum(codeset);
  if (key == "UTF8") {
    caps.charset = Charset::Utf8;
  } else if (key == "IBM857" || key == "CP857" || key == "857") {
    caps.charset = Charset::Cp857;
  } else {
    caps.charset = Charset::Other;
    caps.charset_name = codeset;
  }
  return caps;
}

struct Renderer::Impl {
  TermCaps caps;
  int rows = kRows, cols = kCols;

  // Per code: the bytes that show its glyph, the code that stands for the
  // same glyph, and whether it shows nothing but its background.
  std::array<std::string, 256> bytes;
  std::array<std::uint8_t, 256> canon{};
  std::array<bool, 256> blank{};
  std::string notice;  // code page 857

  // What the terminal shows.
  Grid copy{};
  bool copy_known = false;
  State st;
  int cursor_shown = -1;  // -1 unknown
  int cursor_shape = -1;
  std::array<std::int32_t, 16> console_palette{};  // Linux console, -1 unknown
  std::int32_t outside_bg = kUnknown;  // beyond the 80 x 25 area
  bool notice_shown = false;
  bool margins_unknown = false;  // someone else may have set a scroll region

  // The frame being drawn.
  std::array<std::int32_t, 16> shade{};  // colour number -> terminal colour
  std::array<std::string, 16> fg_param, bg_param;
  Grid target{};

  explicit Impl(TermCaps c) : caps(std::move(c)) {
    build_bytes();
    notice = cp857::text(kNotice);
    reset_knowledge();
  }

  void build_bytes() {
    for (int code = 0; code < 256; ++code) {
      auto u8 = static_cast<std::uint8_t>(code);
      char32_t g = cp857::glyph(u8);
      blank[code] = g == U' ';
      canon[code] = u8;
      for (int k = 0; k < code; ++k)
        if (cp857::glyph(static_cast<std::uint8_t>(k)) == g) {
          canon[code] = static_cast<std::uint8_t>(k);
          break;
        }
    }
    canon[0] = 32;
    canon[32] = 32;

    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (caps.charset == TermCaps::Charset::Other)
      cd = iconv_open(caps.charset_name.c_str(), "UTF-8");
    for (int code = 0; code < 256; ++code) {
      auto u8 = static_cast<std::uint8_t>(code);
      char32_t g = cp857::glyph(u8);
      std::string utf8;
      cp857::append_utf8(utf8, g);
      std::string b;
      switch (caps.charset) {
        case TermCaps::Charset::Utf8:
          b = utf8;
          break;
        case TermCaps::Charset::Cp857:
          if (code >= 32 && code != 127) {
            b = std::string(1, static_cast<char>(u8));
          } else if (g == U' ') {
            b = " ";
          } else if (int c = cp857::from_unicode(g); c >= 0) {
            b = std::string(1, static_cast<char>(c));  // the glyph has a printable code too
          }
          break;
        case TermCaps::Charset::Other:
          if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char outbuf[16];
            char* in = utf8.data();
            std::size_t in_left = utf8.size();
            char* outp = outbuf;
            std::size_t out_left = sizeof outbuf;
            if (iconv(cd, &in, &in_left, &outp, &out_left) != static_cast<std::size_t>(-1) &&
                in_left == 0 &&
                iconv(cd, nullptr, nullptr, &outp, &out_left) != static_cast<std::size_t>(-1))
              b.assign(outbuf, static_cast<std::size_t>(outp - outbuf));
          } else if (g >= 0x20 && g < 0x7F) {
            b = std::string(1, static_cast<char>(g));
          }
          break;
      }
      bytes[code] = clean_bytes(b) ? b : "?";
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }

  void reset_knowledge() {
    copy_known = false;
    st = State{};
    cursor_shown = -1;
    cursor_shape = -1;
    console_palette.fill(kUnknown);
    outside_bg = kUnknown;
    notice_shown = false;
  }

  // ---- colours ----

  void resolve_palette(const Palette& pal) {
    for (int c = 0; c < 16; ++c) {
      Rgb rgb = ega_rgb(pal[c]);
      std::int32_t s = 0;
      std::string& f = fg_param[c];
      std::string& b = bg_param[c];
      f.clear();
      b.clear();
      if (caps.linux_console) {
        s = ansi_of(c);
      } else {
        switch (caps.colour) {
          case TermCaps::Colour::Ansi16:
            s = nearest_ansi(rgb);
            add_num(f, s < 8 ? 30 + s : 90 + s - 8);
            add_num(b, s < 8 ? 40 + s : 100 + s - 8);
            break;
          case TermCaps::Colour::Indexed256:
            s = nearest_256(rgb);
            f = "38;5;";
            add_num(f, s);
            b = "48;5;";
            add_num(b, s);
            break;
          case TermCaps::Colour::TrueColour:
            s = pack(rgb);
            for (std::string* p : {&f, &b}) {
              *p = p == &f ? "38;2;" : "48;2;";
              add_num(*p, rgb.r);
              *p += ';';
              add_num(*p, rgb.g);
              *p += ';';
              add_num(*p, rgb.b);
            }
            break;
        }
      }
      shade[c] = s;
    }
  }

  // The SGR parameters of a colour value, found back from the colour number
  // that gave it.
  const std::string& param_of(std::int32_t s, bool background) const {
    for (int c = 0; c < 16; ++c)
      if (shade[c] == s) return background ? bg_param[c] : fg_param[c];
    static const std::string none;
    return none;
  }

  Shown shown_of(const Cell& cell) const {
    Shown s;
    s.code = canon[cell.code];
    s.bg = shade[(cell.attr >> 4) & 7];
    if (blank[cell.code]) {
      s.fg = kNoFg;
    } else {
      s.fg = shade[cell.attr & 15];
      // The framebuffer console shows blinking as a bright background.
      s.blink = (cell.attr & 0x80) != 0 && !caps.linux_console;
    }
    return s;
  }

  static bool shows(const Pen& p, const Shown& s) {
    if (!p.known || p.bg != s.bg) return false;
    return s.fg == kNoFg || (p.fg == s.fg && p.blink == s.blink);
  }

  // Sets the pen so that `s` is written right; a blank keeps the pen's
  // foreground and blinking.
  void set_pen(State& t, const Shown& s, std::string& out) const {
    std::string params;
    auto add = [&](std::string_view p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    Pen& p = t.pen;
    if (!p.known) {
      add("0");
      p = Pen{true, kDefault, kDefault, false, false};
    }
    if (s.fg != kNoFg && s.fg != p.fg) {
      if (caps.linux_console) {
        // Bold first: some terminals pick the bright colour when the
        // colour is set, not when it is shown.
        bool bright = s.fg >= 8;
        if (bright != p.bold) add(bright ? "1" : "22");
        if (p.fg < 0 || (p.fg & 7) != (s.fg & 7) || bright != p.bold) {
          std::string f;
          add_num(f, 30 + (s.fg & 7));
          add(f);
        }
        p.bold = bright;
      } else {
        add(param_of(s.fg, false));
      }
      p.fg = s.fg;
    }
    if (s.bg != p.bg) {
      if (caps.linux_console) {
        std::string b;
        add_num(b, 40 + (s.bg & 7));
        add(b);
      } else {
        add(param_of(s.bg, true));
      }
      p.bg = s.bg;
    }
    if (s.fg != kNoFg && s.blink != p.blink) {
      add(s.blink ? "5" : "25");
      p.blink = s.blink;
    }
    if (params.empty()) return;
    out += "\x1b[";
    out += params;
    out += 'm';
  }

  void set_bg(State& t, std::int32_t bg, std::string& out) const {
    Shown s;
    s.fg = kNoFg;
    s.bg = bg;
    set_pen(t, s, out);
  }

  // ---- cursor motion ----

  // Writing the cells from..to-1 again as they are: possible when the pen
  // shows every one of them right.
  bool overwrite(const Pen& pen, const Row* cells, int from, int to, std::size_t limit,
                 std::string& s) const {
    if (!cells || from < 1 || to - 1 > kCols) return false;
    std::size_t start = s.size();
    for (int c = from; c < to; ++c) {
      const Shown& x = (*cells)[c - 1];
      if (!shows(pen, x)) return false;
      s += bytes[x.code];
      if (s.size() - start > limit) return false;
    }
    return true;
  }

  static void take(std::string& best, std::string& cand, bool& have) {
    if (!have || cand.size() < best.size()) {
      best.swap(cand);
      have = true;
    }
  }

  // The cheapest way along the current row from column `from` (0 unknown)
  // to column `c`.
  std::string column_path(const Pen& pen, const Row* cells, int from, int c) const {
    std::string best;
    if (from == c) return best;
    bool have = false;
    std::string cand;
    if (c == 1) return "\r";
    csi_n(cand, c, 'G');
    take(best, cand, have);
    auto forward = [&](const char* prefix, int a) {
      std::string f = prefix;
      csi_n(f, c - a, 'C');
      take(best, f, have);
      std::string o = prefix;
      if (overwrite(pen, cells, a, c, best.size(), o)) take(best, o, have);
    };
    forward("\r", 1);
    if (from > 0 && c > from) forward("", from);
    if (from > 0 && c < from) {
      cand.clear();
      csi_n(cand, from - c, 'D');
      take(best, cand, have);
      if (from - c <= 3) {
        cand.assign(static_cast<std::size_t>(from - c), '\b');
        take(best, cand, have);
      }
    }
    return best;
  }

  void move(State& t, int r, int c, const Row* cells, std::string& out) const {
    if (t.row == r && t.col == c) return;
    std::string best;
    bool have = false;
    std::string cand;
    cup(cand, r, c);
    take(best, cand, have);
    if (t.row > 0) {
      if (t.row == r) {
        cand = column_path(t.pen, cells, t.col, c);
        take(best, cand, have);
      } else {
        int d = r - t.row;
        if (d > 0 && d <= 4) {
          cand.assign(1, '\r');
          cand.append(static_cast<std::size_t>(d), '\n');
          cand += column_path(t.pen, cells, 1, c);
          take(best, cand, have);
        }
        cand.clear();
        csi_n(cand, d > 0 ? d : -d, d > 0 ? 'B' : 'A');
        cand += column_path(t.pen, cells, t.col, c);
        take(best, cand, have);
        cand.clear();
        csi_n(cand, r, 'd');
        cand += column_path(t.pen, cells, t.col, c);
        take(best, cand, have);
      }
    }
    out += best;
    t.row = r;
    t.col = c;
  }

  // ---- drawing ----

  void put(State& t, int r, int c, const Shown& s, Row& cur, std::string& out) const {
    move(t, r, c, &cur, out);
    set_pen(t, s, out);
    out += bytes[s.code];
    cur[c - 1] = s;
    // Autowrap is off; at the terminal's last column the cursor stays,
    // but not every terminal agrees on where.
    t.col = c == cols ? 0 : c + 1;
  }

  bool is_blank_bg(const Shown& s, std::int32_t bg) const { return s.fg == kNoFg && s.bg == bg; }

  // Erasing to the end of the line also clears the columns past 80.
  bool erase_ok(std::int32_t bg) const { return cols == kCols || bg == shade[0]; }

  void walk(State& t, int r, const Row& tgt, Row& cur, int c, bool try_erase,
            std::string& out) const {
    for (;;) {
      while (c <= kCols && tgt[c - 1] == cur[c - 1]) ++c;
      if (c > kCols) return;

      if (try_erase && tgt[c - 1].fg == kNoFg && erase_ok(tgt[c - 1].bg)) {
        std::int32_t bg = tgt[c - 1].bg;
        bool tail = true;
        for (int x = c; x <= kCols && tail; ++x) tail = is_blank_bg(tgt[x - 1], bg);
        if (tail) {
          State t1 = t;
          Row r1 = cur;
          std::string o1;
          move(t1, r, c, &r1, o1);
          set_bg(t1, bg, o1);
          o1 += "\x1b[K";
          for (int x = c; x <= kCols; ++x) r1[x - 1] = tgt[x - 1];
          State t2 = t;
          Row r2 = cur;
          std::string o2;
          walk(t2, r, tgt, r2, c, false, o2);
          if (o1.size() <= o2.size()) {
            t = t1, cur = r1, out += o1;
          } else {
            t = t2, cur = r2, out += o2;
          }
          return;
        }
      }

      if (tgt[c - 1].fg == kNoFg) {
        // A run of changed blanks: erase it in one go where that is shorter.
        std::int32_t bg = tgt[c - 1].bg;
        int e = c;
        while (e < kCols && is_blank_bg(tgt[e], bg) && !(tgt[e] == cur[e])) ++e;
        int n = e - c + 1;
        if (n >= 5) {
          int next = e + 1;
          while (next <= kCols && tgt[next - 1] == cur[next - 1]) ++next;
          std::string ech;
          csi_n(ech, n, 'X');
          std::size_t cost = ech.size();
          if (next <= kCols) {
            std::string skip;
            csi_n(skip, next - c, 'C');
            cost += skip.size();
          }
          if (cost < static_cast<std::size_t>(n)) {
            move(t, r, c, &cur, out);
            set_bg(t, bg, out);
            out += ech;
            for (int x = c; x <= e; ++x) cur[x - 1] = tgt[x - 1];
            c = e + 1;
            continue;
          }
        }
      }
      put(t, r, c, tgt[c - 1], cur, out);
      ++c;
    }
  }

  void draw_notice(std::string& out) {
    if (cursor_shown != 0) out += "\x1b[?25l";
    cursor_shown = 0;
    out += "\x1b[0m\x1b[2J\x1b[H";
    if (rows > 0)
      for (std::size_t i = 0; i < notice.size() && static_cast<int>(i) < cols; ++i)
        out += bytes[static_cast<std::uint8_t>(notice[i])];
    copy_known = false;
    st = State{};
    st.pen.known = true;
    outside_bg = kUnknown;
    notice_shown = true;
  }

  // One way of drawing a frame, tried out before it is chosen.
  struct Attempt {
    State st;
    Grid grid;
    std::int32_t outside = kUnknown;
    std::string out;
  };

  // A line shift of the terminal fills the vacated cells with blanks in the
  // current background; past column 80 they must be the outside's colour.
  bool shift_ok(std::int32_t outside) const { return cols == kCols || outside == shade[0]; }

  void draw_row(State& t, int r, const Row& tgt, Row& cur, std::int32_t outside,
                std::string& out) const {
    if (tgt == cur) return;
    State best_t = t;
    Row best_row = cur;
    std::string best;
    walk(best_t, r, tgt, best_row, 1, true, best);
    auto consider = [&](State& t2, Row& r2, std::string& o2) {
      walk(t2, r, tgt, r2, 1, true, o2);
      if (o2.size() < best.size()) best_t = t2, best_row = r2, best.swap(o2);
    };
    const std::int32_t bg = shade[0];
    const Shown blank_cell{32, false, kNoFg, bg};

    // Clearing the row first, then writing what is not blank.
    if (erase_ok(bg)) {
      State t2 = t;
      Row r2 = cur;
      std::string o2;
      move(t2, r, 1, &r2, o2);
      set_bg(t2, bg, o2);
      o2 += "\x1b[K";
      r2.fill(blank_cell);
      consider(t2, r2, o2);
    }

    // The row's text moved sideways (a scrolling band): delete or insert a
    // few characters where the change begins, then mend what is left.
    if (!shift_ok(outside)) {
      t = best_t, cur = best_row, out += best;
      return;
    }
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
        for (int i = 0; i < (p < a ? 2 : 1); ++i) {
          const int at = i == 0 ? a : p;
          State t2 = t;
          Row r2 = cur;
          std::string o2;
          move(t2, r, at, &r2, o2);
          set_bg(t2, bg, o2);
          csi_n(o2, k, 'P');
          for (int x = at; x <= kCols; ++x)
            r2[x - 1] = x + k <= kCols ? cur[x + k - 1] : blank_cell;
          consider(t2, r2, o2);
        }
      }
      // Inserting pushes the row's end past column 80: only where nothing
      // is there to be pushed into.
      if (cols == kCols && right > same_here + 3) {
        State t2 = t;
        Row r2 = cur;
        std::string o2;
        move(t2, r, a, &r2, o2);
        set_bg(t2, bg, o2);
        csi_n(o2, k, '@');
        for (int x = kCols; x >= a; --x) r2[x - 1] = x - k >= a ? cur[x - k - 1] : blank_cell;
        consider(t2, r2, o2);
      }
    }
    t = best_t, cur = best_row, out += best;
  }

  void draw_cells(Attempt& at) const {
    for (int r = 1; r <= kRows; ++r)
      draw_row(at.st, r, target[r - 1], at.grid[r - 1], at.outside, at.out);
    if ((cols > kCols || rows > kRows) && at.outside != shade[0]) {
      if (cols > kCols)
        for (int r = 1; r <= kRows; ++r) {
          move(at.st, r, kCols + 1, nullptr, at.out);
          set_bg(at.st, shade[0], at.out);
          at.out += "\x1b[K";
        }
      if (rows > kRows) {
        move(at.st, kRows + 1, 1, nullptr, at.out);
        set_bg(at.st, shade[0], at.out);
        at.out += "\x1b[J";
      }
      at.outside = shade[0];
    }
  }

  void place_cursor(Attempt& at, const Screen& screen) const {
    if (!screen.cursor_visible) return;
    int r = screen.row(), c = std::min(screen.col(), kCols);
    move(at.st, r, c, &at.grid[r - 1], at.out);
  }

  // The rows 1..bottom of the copy moved up (k > 0) or down (k < 0) by |k|
  // rows: how many rows that would put right that are wrong now.
  int scroll_gain(const Grid& g, int bottom, int k) const {
    int gain = 0;
    for (int r = 1; r <= bottom; ++r) {
      int from = r + k;
      if (from < 1 || from > bottom) continue;
      if (target[r - 1] == g[from - 1] && !(target[r - 1] == g[r - 1])) ++gain;
    }
    return gain;
  }

  // Scrolls rows 1..bottom of the terminal by k with a scroll region and
  // line deletion or insertion; the new rows are blanks in colour 0.
  void scroll(Attempt& at, int bottom, int k) const {
    set_bg(at.st, shade[0], at.out);
    bool region = bottom < rows;
    if (region) {
      at.out += "\x1b[1;";
      add_num(at.out, bottom);
      at.out += 'r';
      at.st.row = at.st.col = 0;
    }
    move(at.st, 1, 1, nullptr, at.out);
    csi_n(at.out, k > 0 ? k : -k, k > 0 ? 'M' : 'L');
    if (region) {
      at.out += "\x1b[r";
      at.st.row = at.st.col = 0;
    }
    Grid g = at.grid;
    for (int r = 1; r <= bottom; ++r) {
      int from = r + k;
      if (from >= 1 && from <= bottom)
        at.grid[r - 1] = g[from - 1];
      else
        at.grid[r - 1].fill(Shown{32, false, kNoFg, shade[0]});
    }
  }

  void frame(const Screen& screen, std::string& out) {
    if (rows < kRows || cols < kCols) {
      if (!notice_shown) draw_notice(out);
      return;
    }

    if (!screen.cursor_visible && cursor_shown != 0) {
      out += "\x1b[?25l";
      cursor_shown = 0;
    }

    resolve_palette(screen.palette());
    if (caps.linux_console) {
      static constexpr char kHex[] = "0123456789abcdef";
      for (int a = 0; a < 16; ++a) {
        std::int32_t rgb = pack(ega_rgb(screen.palette()[ansi_of(a)]));
        if (console_palette[a] == rgb) continue;
        out += "\x1b]P";
        out += kHex[a];
        for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 15];
        console_palette[a] = rgb;
      }
    }

    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) target[r - 1][c - 1] = shown_of(screen.at(r, c));

    // Change what is there; or scroll it first; or clear everything and
    // draw what is not blank. The shortest wins.
    Attempt best;
    bool have = false;
    auto finish = [&](Attempt& at) {
      draw_cells(at);
      place_cursor(at, screen);
      if (!have || at.out.size() < best.out.size()) {
        best = std::move(at);
        have = true;
      }
    };
    if (copy_known) {
      Attempt diff{st, copy, outside_bg, {}};
      finish(diff);
      std::size_t lower_bound = 4;
      for (const Row& row : target)
        for (const Shown& s : row) lower_bound += s.fg == kNoFg ? 0 : 1;

      if (shift_ok(outside_bg) && best.out.size() > 16) {
        int best_gain = 0, best_bottom = 0, best_k = 0;
        for (int bottom : {Screen::kScrollRows, kRows})
          for (int k = -12; k <= 12; ++k) {
            if (k == 0) continue;
            int gain = scroll_gain(copy, bottom, k);
            if (gain > best_gain) best_gain = gain, best_bottom = bottom, best_k = k;
          }
        if (best_gain > 0) {
          Attempt scrolled{st, copy, outside_bg, {}};
          scroll(scrolled, best_bottom, best_k);
          finish(scrolled);
        }
      }
      if (best.out.size() <= lower_bound) {
        commit(best, out);
        show_cursor(screen, out);
        return;
      }
    }

    Attempt fresh{st, {}, shade[0], {}};
    if (margins_unknown) fresh.out += "\x1b[r";
    set_bg(fresh.st, shade[0], fresh.out);
    fresh.out += "\x1b[2J";
    for (Row& row : fresh.grid) row.fill(Shown{32, false, kNoFg, shade[0]});
    finish(fresh);
    commit(best, out);
    show_cursor(screen, out);
  }

  void commit(Attempt& at, std::string& out) {
    if (!copy_known) margins_unknown = false;
    st = at.st;
    copy = at.grid;
    outside_bg = at.outside;
    copy_known = true;
    out += at.out;
  }

  void show_cursor(const Screen& screen, std::string& out) {
    if (!screen.cursor_visible) return;
    int shape = static_cast<int>(screen.cursor_shape);
    if (caps.cursor_style && cursor_shape != shape) {
      bool under = screen.cursor_shape == CursorShape::Underline;
      if (caps.linux_console)
        out += under ? "\x1b[?2c" : "\x1b[?4c";
      else
        out += under ? "\x1b[3 q" : "\x1b[1 q";
      cursor_shape = shape;
    }
    if (cursor_shown != 1) {
      out += "\x1b[?25h";
      cursor_shown = 1;
    }
  }
};

Renderer::Renderer(TermCaps caps) : impl_(std::make_unique<Impl>(std::move(caps))) {}
Renderer::~Renderer() = default;

void Renderer::resize(int rows, int cols) {
  impl_->rows = rows;
  impl_->cols = cols;
  impl_->reset_knowledge();
}

void Renderer::invalidate() {
  impl_->reset_knowledge();
  impl_->margins_unknown = true;
}

void Renderer::frame(const Screen& screen, std::string& out) { impl_->frame(screen, out); }

void Renderer::enter(std::string& out) {
  out += "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[r\x1b[0m\x1b[2J";
  impl_->reset_knowledge();
  impl_->margins_unknown = false;
  impl_->st.pen.known = true;
  impl_->cursor_shown = 0;
}

void Renderer::leave(std::string& out) {
  out += "\x1b[0m";
  if (impl_->caps.cursor_style) out += impl_->caps.linux_console ? "\x1b[?0c" : "\x1b[0 q";
  out += "\x1b[?25h\x1b[?7h";
  if (impl_->caps.linux_console) out += "\x1b]R";
  out += "\x1b[?1049l";
}

const TermCaps& Renderer::caps() const { return impl_->caps; }

}  // namespace kalip
