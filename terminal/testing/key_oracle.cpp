#include "terminal/testing/key_oracle.h"

#include <algorithm>
#include <string>
#include <utility>

#include "terminal/cp857.h"

namespace kalip::testing {

std::set<int> allowed_characters(const std::uint8_t* in, std::size_t size, bool protocol) {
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
    if (b == 27 && i + 1 < size && in[i + 1] == 'O')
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
