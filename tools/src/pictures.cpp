// Pictures of the program's screens for its documents: each one a run of the
// real screens on the fake terminal, written as an SVG of the 80 x 25 cells
// in the program's own colours.
//   kalip_pictures DIR          writes DIR/<name>.svg
//   kalip_pictures --check DIR  compares them with DIR, names those that differ
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dies/main_menu.h"
#include "shell/loop.h"
#include "terminal/model/cp857.h"
#include "terminal/model/run_time_error.h"
#include "terminal/testing/fake_terminal.h"

namespace kalip::pictures {
namespace {

using testing::FakeClock;
using testing::FakeTerminal;

struct Picture {
  const char* name;
  const char* title;    // the SVG's title, for readers that show no image
  const char* keys;     // typed from the start of the program (UTF-8)
  // The last frame that shows this text on this row is drawn; nullptr: the
  // frame showing when the script ran out.
  int row;
  const char* marker;
};

const Picture kPictures[] = {
    {"main-menu", "kalip: the main menu", "x", 0, nullptr},
    {"input", "kalip: the cutting clearance input screen, a value being typed",
     "x11136\r2", 0, nullptr},
    {"result", "kalip: the cutting clearance result", "x11136\r2\r", 11, "║ Kesme Boşluğu : ║"},
    {"error", "kalip: the run-time error report (square root of a negative number)",
     "x111-36\r2\r", 0, nullptr},
};

// A 6-bit EGA colour value (bits rgbRGB) as #rrggbb.
std::string ega_colour(std::uint8_t v) {
  const auto level = [&](int hi, int lo) { return ((v >> hi) & 1) * 0xAA + ((v >> lo) & 1) * 0x55; };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", level(2, 5), level(1, 4), level(0, 3));
  return buf;
}

std::string escaped(char32_t u) {
  switch (u) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: {
      std::string s;
      cp857::append_utf8(s, u);
      return s;
    }
  }
}

constexpr int kCellW = 10, kCellH = 20, kMargin = 10;

std::string svg_of(const Screen& s, const char* title) {
  const Palette& pal = s.palette();
  std::ostringstream o;
  const int w = Screen::kCols * kCellW + 2 * kMargin, h = Screen::kRows * kCellH + 2 * kMargin;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
    << "\" viewBox=\"0 0 " << w << ' ' << h << "\">\n"
    << "<title>" << title << "</title>\n"
    << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << ega_colour(pal[0])
    << "\"/>\n";
  // Backgrounds other than entry 0, as runs of cells.
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols;) {
      const int bg = (s.at(r, c).attr >> 4) & 7;
      int e = c;
      while (e <= Screen::kCols && ((s.at(r, e).attr >> 4) & 7) == bg) ++e;
      if (bg != 0)
        o << "<rect x=\"" << kMargin + (c - 1) * kCellW << "\" y=\"" << kMargin + (r - 1) * kCellH
          << "\" width=\"" << (e - c) * kCellW << "\" height=\"" << kCellH << "\" fill=\""
          << ega_colour(pal[bg]) << "\"/>\n";
      c = e;
    }
  }
  // Text: one element per run of cells with the same attribute, blanks at
  // its ends left out, stretched to exactly its cells so that the columns
  // line up in any monospace font.
  o << "<g font-family=\"DejaVu Sans Mono, Liberation Mono, Consolas, monospace\" "
       "font-size=\"17\">\n";
  const auto blank = [&](int r, int c) { return cp857::glyph(s.at(r, c).code) == U' '; };
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols;) {
      const std::uint8_t attr = s.at(r, c).attr;
      int e = c;
      while (e <= Screen::kCols && s.at(r, e).attr == attr) ++e;
      int first = c, last = e - 1;
      while (first <= last && blank(r, first)) ++first;
      while (last >= first && blank(r, last)) --last;
      if (first <= last) {
        std::string text;
        for (int k = first; k <= last; ++k) text += escaped(cp857::glyph(s.at(r, k).code));
        o << "<text x=\"" << kMargin + (first - 1) * kCellW << "\" y=\""
          << kMargin + (r - 1) * kCellH + 15 << "\" textLength=\"" << (last - first + 1) * kCellW
          << "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\" "
             "style=\"white-space:pre\" fill=\""
          << ega_colour(pal[attr & 15]) << "\">" << text;
        if (attr & 0x80)
          o << "<animate attributeName=\"opacity\" values=\"1;0\" dur=\"1s\" "
               "calcMode=\"discrete\" repeatCount=\"indefinite\"/>";
        o << "</text>\n";
      }
      c = e;
    }
  }
  o << "</g>\n";
  if (s.cursor_visible) {
    const int x = kMargin + (s.col() - 1) * kCellW, top = kMargin + (s.row() - 1) * kCellH;
    const bool half = s.cursor_shape == CursorShape::HalfBlock;
    o << "<rect x=\"" << x << "\" y=\"" << top + (half ? kCellH / 2 : kCellH - 3)
      << "\" width=\"" << kCellW << "\" height=\"" << (half ? kCellH / 2 : 2) << "\" fill=\""
      << ega_colour(pal[s.attr() & 15]) << "\"/>\n";
  }
  o << "</svg>\n";
  return o.str();
}

bool has_row_text(const Screen& s, int row, std::string_view utf8) {
  return s.row_text(row).find(utf8) != std::string::npos;
}

std::string draw(const Picture& p) {
  FakeClock clock;
  FakeTerminal term(clock);
  term.record_frames = p.marker != nullptr;
  // One key every 200 ms of the fake clock, each after the screen before it
  // has started waiting.
  std::int64_t at = clock.now;
  for (const char* k = p.keys; *k; ++k) term.keys(std::string_view(k, 1), at += 200'000);
  Console console(term, clock);
  screens::Numbers numbers;
  try {
    shell::run(console, numbers, dies::main_menu());
  } catch (const testing::ScriptExhausted&) {
  } catch (const ProgramEnd&) {
  }
  if (!p.marker) return svg_of(term.shown, p.title);
  for (auto f = term.frames.rbegin(); f != term.frames.rend(); ++f)
    if (has_row_text(*f, p.row, p.marker)) return svg_of(*f, p.title);
  std::fprintf(stderr, "kalip_pictures: %s: no frame shows '%s'\n", p.name, p.marker);
  return {};
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace
}  // namespace kalip::pictures

int main(int argc, char** argv) {
  using namespace kalip::pictures;
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::fputs("usage: kalip_pictures [--check] DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  int bad = 0;
  for (const Picture& p : kPictures) {
    const std::string svg = draw(p);
    const std::string path = dir + "/" + p.name + ".svg";
    if (svg.empty()) {
      ++bad;
    } else if (check) {
      if (read_file(path) != svg) {
        std::fprintf(stderr, "%s differs from what the program draws now (tools/pictures)\n",
                     path.c_str());
        ++bad;
      }
    } else {
      std::ofstream out(path, std::ios::binary);
      out << svg;
      if (!out.flush()) {
        std::fprintf(stderr, "kalip_pictures: cannot write %s\n", path.c_str());
        ++bad;
      }
    }
  }
  return bad == 0 ? 0 : 1;
}
