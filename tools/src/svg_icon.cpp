// Draws the program's icon (packaging/kalip.svg) into a Windows icon file:
// one 32-bit image with alpha for each size Windows asks for, up to 64
// pixels. The drawing is the program's own, so the same SVG gives the same
// bytes on any machine: it knows the few things the icon uses (rect with
// rx, fill and stroke; path of M, H, V, L and Z, filled, or stroked with
// round joins) and refuses anything else rather than draw it wrong.
//   kalip_svg_icon ICON.svg ICON.ico
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Point {
  double x, y;
};

struct Colour {
  std::uint8_t r, g, b;
};

struct Shape {
  enum class Kind { Rect, Path } kind = Kind::Rect;
  // A rect: x, y, width, height, rx; a path: its subpaths' points.
  double x = 0, y = 0, w = 0, h = 0, rx = 0;
  std::vector<std::vector<Point>> subpaths;
  std::vector<bool> closed;
  std::optional<Colour> fill, stroke;
  double stroke_width = 1;
};

struct Picture {
  double min_x = 0, min_y = 0, width = 0, height = 0;  // the viewBox
  std::vector<Shape> shapes;
};

[[noreturn]] void refuse(const std::string& what) { throw std::runtime_error(what); }

double number(std::string_view s) {
  std::string t(s);
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(t, &used);
  } catch (const std::exception&) {
    refuse("not a number: '" + t + "'");
  }
  if (used != t.size()) refuse("not a number: '" + t + "'");
  return v;
}

std::optional<Colour> colour(std::string_view s) {
  if (s == "none") return std::nullopt;
  if (s.size() != 7 || s[0] != '#') refuse("a colour other than #rrggbb or none: '" + std::string(s) + "'");
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint8_t>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16));
  };
  return Colour{byte(1), byte(3), byte(5)};
}

// The attributes of one element: name="value" pairs.
std::map<std::string, std::string> attributes(std::string_view tag) {
  std::map<std::string, std::string> a;
  std::size_t i = 0;
  while (true) {
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] == '/') break;
    const std::size_t eq = tag.find('=', i);
    if (eq == std::string_view::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"')
      refuse("an attribute without a quoted value in <" + std::string(tag) + ">");
    const std::size_t end = tag.find('"', eq + 2);
    if (end == std::string_view::npos) refuse("an attribute's value does not end");
    a.emplace(std::string(tag.substr(i, eq - i)), std::string(tag.substr(eq + 2, end - eq - 2)));
    i = end + 1;
  }
  return a;
}

// A path's d: absolute M, H, V, L and Z, numbers apart by blanks or commas.
void path_data(std::string_view d, Shape& shape) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : d) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(word);
      words.emplace_back(1, c);
      word.clear();
    } else if (c == ' ' || c == ',' || c == '\n' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  char command = 0;
  Point at{0, 0};
  std::size_t i = 0;
  const auto next = [&] {
    if (i >= words.size() || std::isalpha(static_cast<unsigned char>(words[i][0])))
      refuse("path command " + std::string(1, command) + " lacks a number");
    return number(words[i++]);
  };
  while (i < words.size()) {
    if (std::isalpha(static_cast<unsigned char>(words[i][0]))) {
      command = words[i++][0];
      if (command == 'Z') {
        if (shape.subpaths.empty()) refuse("Z before M");
        shape.closed.back() = true;
        at = shape.subpaths.back().front();
        command = 0;
        continue;
      }
    } else if (command == 0) {
      refuse("a number where a path command belongs");
    }
    switch (command) {
      case 'M':
        at = {next(), next()};
        shape.subpaths.push_back({at});
        shape.closed.push_back(false);
        command = 'L';  // further pairs are lines
        continue;
      case 'L': at = {next(), next()}; break;
      case 'H': at.x = next(); break;
      case 'V': at.y = next(); break;
      default: refuse("path command '" + std::string(1, command) + "' is not drawn here");
    }
    if (shape.subpaths.empty()) refuse("a line before M");
    shape.subpaths.back().push_back(at);
  }
}

Picture read_svg(const std::string& text) {
  Picture picture;
  bool seen_svg = false;
  for (std::size_t i = 0; (i = text.find('<', i)) != std::string::npos;) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = text.find("-->", i);
      if (i == std::string::npos) refuse("a comment does not end");
      continue;
    }
    const std::size_t end = text.find('>', i);
    if (end == std::string::npos) refuse("a tag does not end");
    std::string_view tag(text.data() + i + 1, end - i - 1);
    i = end + 1;
    if (tag.starts_with('?') || tag.starts_with('/')) continue;
    const std::size_t name_end = std::min(tag.find_first_of(" \t\n/"), tag.size());
    const std::string name(tag.substr(0, name_end));
    auto a = attributes(tag.substr(name_end));
    const auto take = [&](const char* key) -> std::optional<std::string> {
      const auto it = a.find(key);
      if (it == a.end()) return std::nullopt;
      std::string v = it->second;
      a.erase(it);
      return v;
    };
    if (name == "svg") {
      seen_svg = true;
      take("xmlns");
      take("width");
      take("height");
      const auto box = take("viewBox");
      if (!box) refuse("the svg has no viewBox");
      std::istringstream in(*box);
      if (!(in >> picture.min_x >> picture.min_y >> picture.width >> picture.height) ||
          picture.width <= 0 || picture.width != picture.height)
        refuse("the viewBox is not a square: '" + *box + "'");
    } else if (name == "rect" || name == "path") {
      if (!seen_svg) refuse("<" + name + "> outside <svg>");
      Shape s;
      s.kind = name == "rect" ? Shape::Kind::Rect : Shape::Kind::Path;
      s.fill = Colour{0, 0, 0};  // SVG's own defaults: filled black, no stroke
      if (const auto v = take("fill")) s.fill = colour(*v);
      if (const auto v = take("stroke")) s.stroke = colour(*v);
      if (const auto v = take("stroke-width")) s.stroke_width = number(*v);
      const auto join = take("stroke-linejoin");
      if (s.kind == Shape::Kind::Rect) {
        const auto need = [&](const char* key) {
          const auto v = take(key);
          if (!v) refuse(std::string("a rect without ") + key);
          return number(*v);
        };
        s.x = need("x");
        s.y = need("y");
        s.w = need("width");
        s.h = need("height");
        if (const auto v = take("rx")) s.rx = number(*v);
      } else {
        const auto d = take("d");
        if (!d) refuse("a path without d");
        path_data(*d, s);
        if (s.stroke && (!join || *join != "round"))
          refuse("a stroked path's joins are drawn round only (stroke-linejoin=\"round\")");
      }
      if (!a.empty()) refuse("<" + name + "> has an attribute not drawn here: " + a.begin()->first);
      picture.shapes.push_back(s);
    } else {
      refuse("<" + name + "> is not drawn here");
    }
  }
  if (!seen_svg) refuse("no <svg>");
  return picture;
}

// Signed distance from p to a rectangle with round corners (negative inside).
double rect_distance(const Shape& s, Point p) {
  const double r = std::min({s.rx, s.w / 2, s.h / 2});
  const double qx = std::abs(p.x - (s.x + s.w / 2)) - (s.w / 2 - r);
  const double qy = std::abs(p.y - (s.y + s.h / 2)) - (s.h / 2 - r);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Non-zero winding, as SVG fills by default.
bool in_polygon(const std::vector<std::vector<Point>>& subpaths, Point p) {
  int winding = 0;
  for (const auto& poly : subpaths) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Point a = poly[i], b = poly[(i + 1) % poly.size()];
      const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && cross > 0) ++winding;
      if (a.y > p.y && b.y <= p.y && cross < 0) --winding;
    }
  }
  return winding != 0;
}

// Within half the width of a stroke: a rectangle along each segment (butt
// ends) and a disc at each join.
bool on_stroke(const Shape& s, Point p) {
  const double half = s.stroke_width / 2;
  for (std::size_t k = 0; k < s.subpaths.size(); ++k) {
    std::vector<Point> poly = s.subpaths[k];
    if (s.closed[k]) poly.push_back(poly.front());
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
      const Point a = poly[i], b = poly[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      if (len2 == 0) continue;
      const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
      if (t < 0 || t > 1) continue;
      if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= half) return true;
    }
    const std::size_t first = s.closed[k] ? 0 : 1, last = s.closed[k] ? poly.size() : poly.size() - 1;
    for (std::size_t i = first; i < last; ++i)
      if (std::hypot(p.x - poly[i].x, p.y - poly[i].y) <= half) return true;
  }
  return false;
}

// The colour at a point of the picture: the last shape drawn there.
std::optional<Colour> colour_at(const Picture& picture, Point p) {
  std::optional<Colour> c;
  for (const Shape& s : picture.shapes) {
    if (s.kind == Shape::Kind::Rect) {
      const double d = rect_distance(s, p);
      if (s.fill && d <= 0) c = s.fill;
      if (s.stroke && std::abs(d) <= s.stroke_width / 2) c = s.stroke;
    } else {
      if (s.fill && in_polygon(s.subpaths, p)) c = s.fill;
      if (s.stroke && on_stroke(s, p)) c = s.stroke;
    }
  }
  return c;
}

// One size: 8 x 8 samples a pixel, averaged with their coverage as alpha.
// Rows from the top, each pixel B, G, R, A.
std::vector<std::uint8_t> draw(const Picture& picture, int size) {
  constexpr int kSamples = 8;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  const double scale = picture.width / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{picture.min_x + (x + (sx + 0.5) / kSamples) * scale,
                        picture.min_y + (y + (sy + 0.5) / kSamples) * scale};
          if (const auto c = colour_at(picture, p)) {
            r += c->r;
            g += c->g;
            b += c->b;
            ++covered;
          }
        }
      }
      std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      if (covered > 0) {
        px[0] = static_cast<std::uint8_t>(std::lround(b / covered));
        px[1] = static_cast<std::uint8_t>(std::lround(g / covered));
        px[2] = static_cast<std::uint8_t>(std::lround(r / covered));
        px[3] = static_cast<std::uint8_t>(std::lround(255 * covered / (kSamples * kSamples)));
      }
    }
  }
  return pixels;
}

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A device-independent bitmap of the icon file: its header (twice the height,
// for the mask), the pixels bottom row first, then the 1-bit mask (set where
// the pixel is transparent), each mask row padded to 32 bits.
std::string bitmap(const std::vector<std::uint8_t>& pixels, int size) {
  const std::size_t mask_row = static_cast<std::size_t>((size + 31) / 32 * 4);
  std::string out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(size * 2));
  put16(out, 1);   // planes
  put16(out, 32);  // bits a pixel
  put32(out, 0);   // no compression
  put32(out, static_cast<std::uint32_t>(pixels.size() + mask_row * size));
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (int y = size - 1; y >= 0; --y)
    out.append(reinterpret_cast<const char*>(&pixels[static_cast<std::size_t>(y) * size * 4]),
               static_cast<std::size_t>(size) * 4);
  for (int y = size - 1; y >= 0; --y) {
    std::string row(mask_row, '\0');
    for (int x = 0; x < size; ++x)
      if (pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0)
        row[static_cast<std::size_t>(x / 8)] = static_cast<char>(row[static_cast<std::size_t>(x / 8)] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kalip_svg_icon ICON.svg ICON.ico\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kalip_svg_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const Picture picture = read_svg(text.str());
    // The sizes of the shell's views and the Start menu, at 100 % to 200 %.
    constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64};
    std::vector<std::string> images;
    for (const int size : kSizes) images.push_back(bitmap(draw(picture, size), size));
    std::string ico;
    put16(ico, 0);
    put16(ico, 1);  // an icon
    put16(ico, static_cast<unsigned>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      ico += static_cast<char>(kSizes[i]);
      ico += static_cast<char>(kSizes[i]);
      ico += '\0';  // no palette
      ico += '\0';
      put16(ico, 1);
      put16(ico, 32);
      put32(ico, static_cast<std::uint32_t>(images[i].size()));
      put32(ico, offset);
      offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images) ico += image;
    std::ofstream out(argv[2], std::ios::binary);
    out << ico;
    out.close();
    if (!out) {
      std::fprintf(stderr, "kalip_svg_icon: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kalip_svg_icon: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
