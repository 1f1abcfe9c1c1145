// Prints the text a reader sees in the HTML manual: what stands inside its
// <div class="manual-text" ...> (the manual proper, without the heading and
// the foot around it), tags dropped, character references decoded, a line
// break for each block. doc/check-html compares it with man's text.
//   kalip_manual_text FILE.html
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void put_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A character reference's text ("#x00D7", "amp"), or false for one this
// tool does not know: the check must not pass over it.
bool decode(std::string_view ref, std::string& out) {
  if (ref.size() > 1 && ref[0] == '#') {
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    const std::string digits(ref.substr(hex ? 2 : 1));
    if (digits.empty()) return false;
    std::uint32_t cp = 0;
    for (const char c : digits) {
      const int d = c >= '0' && c <= '9'                ? c - '0'
                    : hex && c >= 'a' && c <= 'f'       ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F'       ? c - 'A' + 10
                                                        : -1;
      if (d < 0) return false;
      cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
      if (cp > 0x10FFFF) return false;
    }
    put_utf8(out, cp);
    return true;
  }
  static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  for (const auto& [name, cp] : kNamed) {
    if (ref == name) {
      put_utf8(out, cp);
      return true;
    }
  }
  return false;
}

// Elements that begin a line of their own; every other tag is inline.
bool is_block(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {
      "p", "div", "br", "pre", "dl", "dt", "dd", "table", "tr", "td", "th",
      "h1", "h2", "h3", "section", "ul", "ol", "li", "hr"};
  for (const std::string_view b : kBlocks)
    if (name == b) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kalip_manual_text FILE.html\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kalip_manual_text: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string html = buffer.str();
  const std::size_t begin = html.find("<div class=\"manual-text\"");
  if (begin == std::string::npos) {
    std::fprintf(stderr, "kalip_manual_text: %s has no <div class=\"manual-text\">\n", argv[1]);
    return 1;
  }
  std::string out;
  int depth = 0;
  for (std::size_t i = begin; i < html.size();) {
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i);
      i = end == std::string::npos ? html.size() : end + 3;
    } else if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string_view tag(html.data() + i + 1, end - i - 1);
      const bool closing = tag.starts_with('/');
      if (closing) tag.remove_prefix(1);
      const std::string_view name = tag.substr(0, tag.find_first_of(" \t\n/"));
      if (name == "div") depth += closing ? -1 : 1;
      if (is_block(name)) out += '\n';
      i = end + 1;
      if (depth == 0) break;  // the end of the manual's text
    } else if (html[i] == '&') {
      const std::size_t end = html.find(';', i);
      if (end == std::string::npos || !decode(std::string_view(html).substr(i + 1, end - i - 1), out)) {
        std::fprintf(stderr, "kalip_manual_text: %s: an unknown reference at byte %zu\n", argv[1], i);
        return 1;
      }
      i = end + 1;
    } else {
      out += html[i++];
    }
  }
  std::cout << out << '\n';
  return std::cout.good() ? 0 : 1;
}
