// Feeds arbitrary terminal input to the key decoder in chunks, with the
// time moving on, and checks what may come out of it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "console/cp857.h"
#include "console/key_decoder.h"

namespace {

using kalip::InputEvent;
using kalip::KeyDecoder;

void fail(const char* what) {
  std::fprintf(stderr, "key decoder invariant broken: %s\n", what);
  std::abort();
}

// The character keys the input can give: a byte itself, 8 for DEL, a keypad
// character after ESC O, the code page 857 code of a UTF-8 character in the
// input; with the keyboard protocol also what its decimal numbers name
// (that character, its capital, its Ctrl code, a keypad character, the
// codes of Enter, Tab, Backspace and Esc with their Ctrl forms).
std::set<int> allowed_characters(const std::uint8_t* in, std::size_t size, bool protocol) {
  std::set<int> ok;
  auto add_unicode = [&ok](long u) {
    if (u < 0 || u > 0x10FFFF) return;
    const int c = kalip::cp857::from_unicode(static_cast<char32_t>(u));
    if (c >= 0) ok.insert(c);
  };
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = in[i];
    if (b < 0x80) ok.insert(b);
    if (b == 127) ok.insert(8);
    if (b == 27 && i + 1 < size && in[i + 1] == 'O')
      for (char c : std::string("*+,-./0123456789=\r\t")) ok.insert(c);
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

struct Rng {
  std::uint32_t s;
  std::uint32_t next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
};

// Decodes the input in chunks; gaps below the Esc timeout when `slow` is
// false.
std::vector<InputEvent> run(const std::uint8_t* in, std::size_t size, bool protocol,
                            std::uint32_t seed, bool slow) {
  KeyDecoder d;
  d.set_keyboard_protocol(protocol);
  std::vector<InputEvent> out;
  Rng rng{seed};
  std::int64_t t = 0;
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = std::min<std::size_t>(1 + rng.next() % 16, size - i);
    const std::size_t before = out.size();
    d.feed(in + i, n, t, out);
    if (d.held_back() > KeyDecoder::kMaxSequence) fail("held-back bytes unbounded");
    i += n;
    const std::int64_t gap = slow ? rng.next() % 80'000 : rng.next() % KeyDecoder::kEscTimeoutUs;
    t += gap;
    if (slow && rng.next() % 2) d.expire(t, out);
    if (!slow && out.size() - before > n + 1) fail("more events than bytes in one feed");
  }
  d.expire(t + KeyDecoder::kEscTimeoutUs, out);
  if (d.held_back() != 0 || d.deadline() != KeyDecoder::kNoDeadline)
    fail("bytes left after the timeout");
  d.take_replies();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool protocol = data[0] & 1;
  const std::uint32_t seed = data[0];
  ++data, --size;

  const auto ok = allowed_characters(data, size, protocol);
  for (bool slow : {false, true}) {
    const auto out = run(data, size, protocol, seed, slow);
    if (out.size() > size + 1) fail("more events than bytes");
    for (const auto& e : out) {
      if (e.kind == InputEvent::Kind::Key && !e.key.extended && !ok.count(e.key.code))
        fail("a character key the input does not hold");
    }
    if (!slow) {
      // Chunks that come within the timeout decode as one burst.
      KeyDecoder whole;
      whole.set_keyboard_protocol(protocol);
      std::vector<InputEvent> once;
      whole.feed(data, size, 0, once);
      whole.expire(KeyDecoder::kEscTimeoutUs, once);
      if (once != out) fail("split input decodes differently");
    }
  }
  return 0;
}
