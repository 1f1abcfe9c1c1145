#include "terminal/testing/key_oracle.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "terminal/model/cp857.h"

namespace kalip::testing {

namespace {

bool opens_string(std::uint8_t c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }
bool c1_string(std::uint8_t c) { return c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E || c == 0x9F; }

// The input with the bodies of terminal strings left out: from ESC and one
// of "]P X^_", or from an 8-bit introducer after an ASCII byte (so that it
// is no part of a character), up to the first BEL, ESC or 0x9C. Where the
// decoder ends a string later, more is kept here, never less; the same
// where an X10 mouse report takes bytes that would otherwise open one.
std::vector<std::uint8_t> without_strings(const std::uint8_t* in, std::size_t size) {
  std::vector<std::uint8_t> kept;
  for (std::size_t i = 0; i < size; ++i) {
    // An X10 mouse report's three bytes may be an ESC or an introducer:
    // they open no string, and what follows them is decoded afresh.
    const bool mouse = (in[i] == 27 && i + 2 < size && in[i + 1] == '[' && in[i + 2] == 'M') ||
                       (in[i] == 0x9B && i + 1 < size && in[i + 1] == 'M');
    if (mouse) {
      const std::size_t end = std::min(size, i + (in[i] == 27 ? 3 : 2) + 3);
      kept.insert(kept.end(), in + i, in + end);
      i = end - 1;
      continue;
    }
    const bool seven = in[i] == 27 && i + 1 < size && opens_string(in[i + 1]);
    const bool eight = c1_string(in[i]) && (i == 0 || in[i - 1] < 0x80);
    if (!seven && !eight) {
      kept.push_back(in[i]);
      continue;
    }
    i += seven ? 2 : 1;
    while (i < size && in[i] != 7 && in[i] != 27 && in[i] != 0x9C) ++i;
    if (i < size && in[i] == 27) --i;  // the Esc begins what follows
  }
  return kept;
}

}  // namespace

std::set<int> allowed_characters(const std::uint8_t* bytes, std::size_t length, bool protocol,
                                 bool whole_strings) {
  const std::vector<std::uint8_t> input =
      whole_strings ? without_strings(bytes, length) : std::vector<std::uint8_t>(bytes, bytes + length);
  const std::uint8_t* in = input.data();
  const std::size_t size = input.size();
  std::set<int> ok;
  auto add_unicode = [&ok](long u) {
    if (u < 0 || u > 0x10FFFF) return;
    const int c = cp857::from_unicode(static_cast<char32_t>(u));
    if (c >= 0) ok.insert(c);
  };
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = in[i];
    if (b < 0x80) ok.insert(b);
    if (b == 127) ok.insert(8);
    if ((b == 27 && i + 1 < size && in[i + 1] == 'O') || b == 0x8F)  // SS3, 7-bit or 8-bit
      for (char c : std::string("*+,-./0123456789=\r\t\n")) ok.insert(c);  // Ctrl+keypad Enter gives 10
    const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (len && i + static_cast<std::size_t>(len) <= size) {
      long u = b & (0x7F >> len);
      bool good = true;
      for (int k = 1; k < len; ++k) {
        good = good && (in[i + k] & 0xC0) == 0x80;
        u = (u << 6) | (in[i + k] & 0x3F);
      }
      if (good) add_unicode(u);
    }
  }
  if (!protocol) return ok;
  for (std::size_t i = 0; i < size;) {
    if (in[i] < '0' || in[i] > '9') {
      ++i;
      continue;
    }
    long n = 0;
    for (; i < size && in[i] >= '0' && in[i] <= '9'; ++i)
      n = std::min(99'999'999L, n * 10 + (in[i] - '0'));
    add_unicode(n);
    if (n >= 'a' && n <= 'z') add_unicode(n - 32);
    if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) ok.insert(static_cast<int>(n & 0x1F));
    for (auto [lower, upper] : {std::pair{0xE7, 0xC7}, {0xF6, 0xD6}, {0xFC, 0xDC},
                                {0x11F, 0x11E}, {0x15F, 0x15E}, {0x131, 'I'}})
      if (n == lower) add_unicode(upper);
    if (n == 0x131) ok.insert('I' & 0x1F);  // Ctrl with the dotless i is Ctrl+I
    if (n == '[') ok.insert(27);
    if (n == '\\') ok.insert(28);
    if (n == ']') ok.insert(29);
    if (n == '^' || n == '6') ok.insert(30);
    if (n == '_' || n == '-') ok.insert(31);
    if (n >= 57399 && n <= 57416) ok.insert("0123456789./*-+\r=,"[n - 57399]);
    if (n == 13 || n == 57414) ok.insert({13, 10});
    if (n == 8 || n == 127) ok.insert({8, 127});
    if (n == 9) ok.insert(9);
    if (n == 27) ok.insert(27);
  }
  return ok;
}

}  // namespace kalip::testing
