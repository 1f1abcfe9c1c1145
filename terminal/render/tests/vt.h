// A terminal emulator for the renderer's tests: takes the renderer's bytes
// and shows what a terminal would, and a check that those bytes hold no
// stray control byte.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <vterm.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalip {
namespace {

// Renderer output goes into Vt::feed(), which applies the Linux palette sequences itself, converts
// a legacy code set to UTF-8 where one is set, and passes the rest to libvterm. Tests then read
// back cells, rows, the cursor and the terminal properties that libvterm reports through a
// callback. Colours come back both as palette indexes and as Rgb, so a test can compare them with
// ega() or kVga. clean() works on the raw bytes alone and needs no emulator, while margins_plain()
// inspects a Vt that has already been fed.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Rgb for
// failed comparisons to print readable colours.
[[maybe_unused]] void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

// Bits 2, 1 and 0 add two thirds of red, green and blue, bits 5, 4 and 3 one third. Value 20
// (binary 010100) sets bits 4 and 2, giving {170, 85, 0}, the same as kVga[3].
[[maybe_unused]] Rgb ega(std::uint8_t v) {
  auto ch = [v](int two, int one) { return ((v >> two) & 1) * 0xAA + ((v >> one) & 1) * 0x55; };
  return {ch(2, 5), ch(1, 4), ch(0, 3)};
}

// The PC colours in ANSI order, given to the emulator as its first 16.
constexpr Rgb kVga[16] = {{0, 0, 0},       {170, 0, 0},     {0, 170, 0},     {170, 85, 0},
                          {0, 0, 170},     {170, 0, 170},   {0, 170, 170},   {170, 170, 170},
                          {85, 85, 85},    {255, 85, 85},   {85, 255, 85},   {255, 255, 85},
                          {85, 85, 255},   {255, 85, 255},  {85, 255, 255},  {255, 255, 255}};

// A terminal emulator that takes the renderer's bytes. The Linux console's
// palette sequences are taken out before the emulator sees them and applied
// to its palette.
class Vt {
 public:
  Vt(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    state_ = vterm_obtain_state(vt_);
    callbacks_.settermprop = &Vt::on_prop;
    callbacks_.damage = &Vt::on_damage;
    callbacks_.moverect = &Vt::on_moverect;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    vterm_state_set_bold_highbright(state_, 1);
  }
  ~Vt() { vterm_free(vt_); }
  Vt(const Vt&) = delete;
  Vt& operator=(const Vt&) = delete;

  void set_vga_palette() {
    for (int i = 0; i < 16; ++i) {
      VTermColor c;
      vterm_color_rgb(&c, static_cast<std::uint8_t>(kVga[i].r), static_cast<std::uint8_t>(kVga[i].g),
                      static_cast<std::uint8_t>(kVga[i].b));
      vterm_state_set_palette_color(state_, i, &c);
    }
  }

  // A palette sequence has no terminator, so libvterm would take it for an OSC string and swallow
  // the text after it. Each one must arrive whole within one call. Palette changes take effect
  // before any text of the same call is written.
  void feed(std::string_view s) {
    std::string rest;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 3, "\x1b]P") == 0 && i + 10 <= s.size()) {
        // One hex digit of index, then six of colour: "\x1b]P1aa0000" sets entry 1 to {170, 0, 0}.
        int n = std::stoi(std::string(s.substr(i + 3, 1)), nullptr, 16);
        int rgb = std::stoi(std::string(s.substr(i + 4, 6)), nullptr, 16);
        VTermColor c;
        vterm_color_rgb(&c, static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb));
        vterm_state_set_palette_color(state_, n, &c);
        ++palette_sets;
        // The sequence is 10 bytes long and the loop's own increment skips the last.
        i += 9;
      } else if (s.compare(i, 3, "\x1b]R") == 0) {
        ++palette_resets;
        i += 2;
      } else {
        rest += s[i];
      }
    }
    if (!legacy.empty()) rest = from_legacy(rest);
    vterm_input_write(vt_, rest.data(), rest.size());
    vterm_screen_flush_damage(screen_);
  }

  void resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
  }

  struct Seen {
    char32_t glyph;
    Rgb fg, bg;
    bool blink;
    int fg_index, bg_index;  // -1 for an RGB colour
    bool default_bg;         // the terminal's own background
  };

  // Row and column count from 1, as in the renderer's sequences; libvterm counts from 0.
  Seen at(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    Seen s;
    // A cell never written holds 0 and reads as a space, so erased and written blanks compare
    // equal.
    s.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    // The indexes and the default flag must be read before the conversion below, which overwrites
    // the colours in place. Indexed colours are looked up in the palette as it is now, not as it
    // was when the cell was written.
    s.fg_index = VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
    s.bg_index = VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
    s.default_bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
    vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
    vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
    s.fg = {cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue};
    s.bg = {cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue};
    s.blink = cell.attrs.blink != 0;
    return s;
  }

  // The 80 x 25 area lies centred in a larger terminal.
  int top() const { return rows_ > 25 ? (rows_ - 25) / 2 : 0; }
  int left() const { return cols_ > 80 ? (cols_ - 80) / 2 : 0; }
  Seen in_area(int row, int col) const { return at(row + top(), col + left()); }
  bool outside_area(int row, int col) const {
    return row <= top() || row > top() + 25 || col <= left() || col > left() + 80;
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Both ends are included, and a `to` of 0 means the last column: row_text(3, 5, 8) gives four
  // characters, one per cell.
  std::u32string row_text(int row, int from = 1, int to = 0) const {
    std::u32string t;
    for (int c = from; c <= (to ? to : cols_); ++c) t += at(row, c).glyph;
    return t;
  }

  // Counted from 0, unlike at(): the top left corner is {0, 0}.
  VTermPos cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(state_, &p);
    return p;
  }

  // The terminal's code set where it is not UTF-8: its bytes from 0x80 up
  // are decoded through iconv, the rest is ASCII.
  std::string legacy;
  bool cursor_visible = true;
  int cursor_shape = 0;
  bool altscreen = false;
  int palette_sets = 0, palette_resets = 0;
  // The terminal's rows (1-based) in the order they were written: one entry
  // for each change within a single row (characters, an erase of part or
  // all of it, a shift). Scrolling, and erasing several rows at once, are
  // not the writing of a row.
  std::vector<int> rows_written;

 private:
  // Converts each high byte by itself, so it suits single-byte code sets only. If iconv does not
  // know the name, the test is marked failed but continues with the bytes unchanged.
  std::string from_legacy(std::string_view s) const {
    iconv_t cd = iconv_open("UTF-8", legacy.c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << legacy;
    std::string out;
    for (char ch : s) {
      if (static_cast<unsigned char>(ch) < 0x80 || cd == reinterpret_cast<iconv_t>(-1)) {
        out += ch;
        continue;
      }
      char in[1] = {ch}, buf[8];
      char* ip = in;
      char* op = buf;
      std::size_t il = 1, ol = sizeof buf;
      // A byte without a meaning in the code set becomes U+FFFD, which keeps it visible in the
      // cell.
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1))
        out += "\xEF\xBF\xBD";
      else
        out.append(buf, static_cast<std::size_t>(op - buf));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out;
  }

  // Static because libvterm takes a plain C function; `user` is the Vt given at registration. The
  // property decides which member of the value union is valid. Returning 1 accepts the change,
  // even for properties not recorded here, where 0 would refuse it.
  static int on_prop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Vt*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = val->number;
    if (prop == VTERM_PROP_ALTSCREEN) self->altscreen = val->boolean != 0;
    return 1;
  }

  static int on_damage(VTermRect rect, void* user) {
    if (rect.end_row - rect.start_row == 1)
      static_cast<Vt*>(user)->rows_written.push_back(rect.start_row + 1);
    return 1;
  }
  // Moved cells are not written: the erase that comes with a move is.
  static int on_moverect(VTermRect, VTermRect, void*) { return 1; }

  int rows_, cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermState* state_;
  VTermScreenCallbacks callbacks_{};
};

// Around the area the window is blank in the terminal's own colours.
[[maybe_unused]] ::testing::AssertionResult margins_plain(const Vt& vt) {
  // Stops at the first bad cell. A terminal of at most 80 x 25 has no margin cells and passes.
  for (int r = 1; r <= vt.rows(); ++r)
    for (int c = 1; c <= vt.cols(); ++c) {
      if (!vt.outside_area(r, c)) continue;
      Vt::Seen s = vt.at(r, c);
      if (s.glyph != U' ' || !s.default_bg)
        return ::testing::AssertionFailure() << "margin cell " << r << "," << c << " is not plain";
    }
  return ::testing::AssertionSuccess();
}

// Every byte below 32 and DEL must be motion or start a sequence this
// renderer writes: CSI, a G0 designation, or the Linux console's palette
// sequences.
::testing::AssertionResult clean(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test for control
    // bytes below.
    auto u = static_cast<unsigned char>(s[i]);
    if (u == 0x1b) {
      if (i + 1 < s.size() && s[i + 1] == '[') {
        // Parameter bytes, then intermediate bytes, then one final byte. In "\x1b[3 q" j passes
        // the 3 and the space and stops on q, where the scan resumes. Any final byte is accepted,
        // whether or not the renderer uses it.
        std::size_t j = i + 2;
        while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3F) ++j;
        while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2F) ++j;
        if (j >= s.size() || s[j] < 0x40 || s[j] > 0x7E)
          return ::testing::AssertionFailure() << "unfinished CSI at " << i;
        i = j;
      } else if (s.compare(i, 3, "\x1b]P") == 0 && i + 10 <= s.size()) {
        // The index digit and the six colour digits; feed() parses these same seven as hex.
        for (std::size_t j = i + 3; j < i + 10; ++j)
          if (!std::isxdigit(static_cast<unsigned char>(s[j])))
            return ::testing::AssertionFailure() << "bad palette sequence at " << i;
        i += 9;
      } else if (s.compare(i, 3, "\x1b]R") == 0 || s.compare(i, 3, "\x1b(0") == 0 ||
                 s.compare(i, 3, "\x1b(B") == 0) {
        i += 2;
      } else {
        // Also reached by an ESC at the very end and by a palette sequence cut short.
        return ::testing::AssertionFailure() << "stray ESC at " << i;
      }
    } else if ((u < 0x20 && u != '\r' && u != '\n' && u != '\b') || u == 0x7F) {
      return ::testing::AssertionFailure() << "control byte " << int(u) << " at " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace
}  // namespace kalip
