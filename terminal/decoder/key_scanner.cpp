#include "terminal/decoder/key_scanner.h"

#include "terminal/model/cp857.h"
#include "terminal/decoder/key_forms.h"

namespace kalip {

namespace {

using namespace keyform;

// A character cut off at the end of the `n` bytes, or a byte that begins
// none (from a terminal in another character set): typed, it is refused
// like a character the code page lacks. Cut off, it waits for its end
// unless `force`.
std::size_t unreadable(std::size_t n, bool force, std::vector<InputEvent>& out) {
  if (!force) return 0;
  out.push_back(kUnknownKey);
  return n;
}

}  // namespace

std::size_t KeyScanner::step(const std::uint8_t* p, std::size_t n, bool force,
                             std::vector<InputEvent>& out) {
  if (strings_.inside()) {
    if (auto used = strings_.skip(p, n, force)) return *used;
  }
  const std::uint8_t b = p[0];
  if (sequences_.in_flood() && sequences_.flood_takes(b)) return 1;
  if (b == kEsc) return escape(p, n, force, out);
  if (b < 0x80) {
    out.push_back(plain_byte(b));
    return 1;
  }
  return character(p, n, force, out);
}

// A byte from 0x80 on: a UTF-8 character, or a C1 control as a byte of its
// own in an 8-bit stream or in UTF-8.
std::size_t KeyScanner::character(const std::uint8_t* p, std::size_t n, bool force,
                                  std::vector<InputEvent>& out) {
  const std::uint8_t b = p[0];
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p, n, cp);
  if (len == 0) return unreadable(n, force, out);
  if (len < 0 && b < 0xA0) return c1(p, n, 1, b, force, out);
  if (len < 0) return unreadable(1, true, out);
  if (cp >= 0x80 && cp < 0xA0) return c1(p, n, 2, cp, force, out);
  if (auto k = text_key(cp)) out.push_back(*k);
  return static_cast<std::size_t>(len);
}

// A C1 control ending at `start`: CSI and SS3 as their ESC forms, the
// string introducers begin a string, the rest give nothing.
std::size_t KeyScanner::c1(const std::uint8_t* p, std::size_t n, std::size_t start,
                           char32_t control, bool force, std::vector<InputEvent>& out) {
  switch (c1_role(control)) {
    case C1Role::Csi: return sequences_.csi(p, n, start, force, false, protocol_, out);
    case C1Role::Ss3: return sequences_.ss3(p, n, start, force, false, protocol_, out);
    case C1Role::String: strings_.begin(); return start;
    case C1Role::None: return start;
  }
  return start;
}

std::size_t KeyScanner::escape(const std::uint8_t* p, std::size_t n, bool force,
                               std::vector<InputEvent>& out) {
  if (n == 1) return held_key(force, esc(false), 1, out);
  const std::uint8_t c = p[1];
  if (c == '[' || c == 'O' || string_introducer(c)) return introducer(p, n, force, out);
  if (c == kEsc) return double_escape(p, n, force, out);
  if (c < 0x80) {
    out.push_back(alt_byte(c));
    return 2;
  }
  return alt_character(p, n, force, out);
}

// ESC [, ESC O or the ESC form of a string introducer.
std::size_t KeyScanner::introducer(const std::uint8_t* p, std::size_t n, bool force,
                                   std::vector<InputEvent>& out) {
  const std::uint8_t c = p[1];
  // Nothing after the introducer yet: wait, and at the end of the wait
  // take it for Alt with that key.
  if (n == 2) return held_key(force, alt_byte(c), 2, out);
  if (c == '[') return sequences_.csi(p, n, 2, force, false, protocol_, out);
  if (c == 'O') return sequences_.ss3(p, n, 2, force, false, protocol_, out);
  strings_.begin();
  return 2;
}

// Esc Esc: Alt+Esc, or Alt with the sequence that follows.
std::size_t KeyScanner::double_escape(const std::uint8_t* p, std::size_t n, bool force,
                                      std::vector<InputEvent>& out) {
  if (n == 2) return held_key(force, esc(true), 2, out);
  if (p[2] == '[') return sequences_.csi(p, n, 3, force, true, protocol_, out);
  if (p[2] == 'O') return sequences_.ss3(p, n, 3, force, true, protocol_, out);
  if (string_introducer(p[2])) {
    // A string has no Alt form: the first Esc is a key of its own.
    if (!protocol_) out.push_back(esc(false));
    return 1;
  }
  out.push_back(esc(true));
  return 2;
}

// Esc and a byte from 0x80 on: Alt with a UTF-8 character.
std::size_t KeyScanner::alt_character(const std::uint8_t* p, std::size_t n, bool force,
                                      std::vector<InputEvent>& out) {
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p + 1, n - 1, cp);
  if (len == 0) return unreadable(n, force, out);
  if (len < 0) {
    out.push_back(esc(false));  // the broken byte after it is refused next
    return 1;
  }
  out.push_back(ext(scan::kAltOther));
  return 1 + static_cast<std::size_t>(len);
}

// A token that may be a key alone or the start of a longer one: held until
// the wait ends, then that key. Under the keyboard protocol keys come as
// reports, so the token alone is none.
std::size_t KeyScanner::held_key(bool force, InputEvent key, std::size_t used,
                                 std::vector<InputEvent>& out) const {
  if (!force) return 0;
  if (!protocol_) out.push_back(key);
  return used;
}

}  // namespace kalip
