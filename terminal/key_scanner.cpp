#include "terminal/key_scanner.h"

#include "terminal/cp857.h"
#include "terminal/key_forms.h"

namespace kalip {

namespace {

using namespace keyform;

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBel = 7;
// The C1 controls that begin sequences and strings.
constexpr char32_t kDcs = 0x90, kSs3 = 0x8F, kSos = 0x98, kCsi = 0x9B,
                   kSt = 0x9C, kOsc = 0x9D, kPm = 0x9E, kApc = 0x9F;

// After ESC, the bytes that begin a string: OSC, DCS, SOS, PM, APC.
bool string_introducer(std::uint8_t c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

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
  if (in_string_) return string_body(p, n, force, out);
  const std::uint8_t b = p[0];
  if (discarding_) {
    if (b >= 0x20 && b <= 0x3F) return 1;
    discarding_ = false;
    if (b >= 0x40 && b <= 0x7E) return 1;  // the flood's final byte
  }
  if (b == kEsc) return escape(p, n, force, out);
  if (b < 0x80) {
    out.push_back(plain_byte(b));
    return 1;
  }
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p, n, cp);
  if (len == 0) return unreadable(n, force, out);
  // A C1 control: a byte of its own in an 8-bit stream, or in UTF-8.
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
  switch (control) {
    case kCsi: return csi(p, n, start, force, false, out);
    case kSs3: return ss3(p, n, start, force, false, out);
    case kDcs: case kSos: case kOsc: case kPm: case kApc:
      in_string_ = true;
      return start;
    default: return start;
  }
}

// Inside a string: its bytes are thrown away up to BEL or ST (ESC \, or
// the C1 control), whole UTF-8 characters at a time so that a byte inside
// one ends nothing. Any other ESC ends the string and begins what follows.
std::size_t KeyScanner::string_body(const std::uint8_t* p, std::size_t n, bool force,
                                    std::vector<InputEvent>& out) {
  const std::uint8_t b = p[0];
  if (b == kBel) {
    in_string_ = false;
    return 1;
  }
  if (b == kEsc) {
    if (n == 1) return force ? 1 : 0;
    in_string_ = false;
    return p[1] == '\\' ? 2 : step(p, n, force, out);
  }
  if (b < 0x80) return 1;
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p, n, cp);
  if (len == 0) return force ? n : 0;
  if ((len < 0 ? char32_t{b} : cp) == kSt) in_string_ = false;
  return len < 0 ? 1 : static_cast<std::size_t>(len);
}

std::size_t KeyScanner::escape(const std::uint8_t* p, std::size_t n,
                               bool force, std::vector<InputEvent>& out) {
  if (n == 1) {
    if (!force) return 0;
    if (!protocol_) out.push_back(esc(false));
    return 1;
  }
  const std::uint8_t c = p[1];
  if (c == '[' || c == 'O' || string_introducer(c)) {
    // Nothing after the introducer yet: wait, and at the end of the wait
    // take it for Alt with that key.
    if (n == 2) {
      if (!force) return 0;
      if (!protocol_) out.push_back(alt_byte(c));
      return 2;
    }
    if (c == '[') return csi(p, n, 2, force, false, out);
    if (c == 'O') return ss3(p, n, 2, force, false, out);
    in_string_ = true;
    return 2;
  }
  if (c == kEsc) {
    // Esc Esc: Alt+Esc, or Alt with the sequence that follows.
    if (n == 2) {
      if (!force) return 0;
      if (!protocol_) out.push_back(esc(true));
      return 2;
    }
    if (p[2] == '[') return csi(p, n, 3, force, true, out);
    if (p[2] == 'O') return ss3(p, n, 3, force, true, out);
    if (string_introducer(p[2])) {
      // A string has no Alt form: the first Esc is a key of its own.
      if (!protocol_) out.push_back(esc(false));
      return 1;
    }
    out.push_back(esc(true));
    return 2;
  }
  if (c < 0x80) {
    out.push_back(alt_byte(c));
    return 2;
  }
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

std::size_t KeyScanner::csi(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  if (j == n) return force ? n : 0;
  if (p[j] == '[') {
    // The Linux console's F1..F5: CSI [ A .. E.
    if (j + 1 == n) return force ? n : 0;
    const std::uint8_t f = p[j + 1];
    if (f < 0x40 || f > 0x7E) return j + 1;
    linux_key(static_cast<char>(f), alt, out);
    return j + 2;
  }
  std::uint8_t marker = 0;
  if (p[j] >= '<' && p[j] <= '?') marker = p[j++];
  const std::size_t params_begin = j;
  for (;;) {
    if (j >= kMaxSequence) {
      discarding_ = true;  // a flood: throw it away up to its final byte
      return j;
    }
    if (j == n) return force ? n : 0;
    const std::uint8_t c = p[j];
    if (c == '$' && marker == 0) break;  // rxvt's Shift form, CSI 2$
    if (c >= 0x20 && c <= 0x3F) {
      ++j;
      continue;
    }
    break;
  }
  const std::uint8_t final = p[j];
  if (final != '$' && (final < 0x40 || final > 0x7E)) {
    return j;  // no sequence; the byte that broke it is decoded afresh
  }
  const Params params(p + params_begin, p + j);
  if (marker == '?') {
    reply(params, final);
  } else if (marker == 0 && final == 'R' && params.ok && params.fields == 2 &&
             params.value(0) > 1 && params.value(1) > 0) {
    replies_.push_back(KeyReply{KeyReply::Kind::CursorPosition,
                                static_cast<int>(params.value(0)),
                                static_cast<int>(params.value(1))});
  } else if (marker == 0) {  // not mouse reports and the like
    csi_key(params, static_cast<char>(final), alt, protocol_, out);
  }
  return j + 1;
}

std::size_t KeyScanner::ss3(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  while (j < n && j - start < 2 && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == n) return force ? n : 0;
  const std::uint8_t f = p[j];
  if (f < 0x40 || f > 0x7E) {
    // ESC O and a byte that ends no sequence: Alt+O, then that byte.
    if (j == start && p[0] == kEsc && start == 2) out.push_back(alt_byte('O'));
    return j;
  }
  long mod_value = 1;
  for (std::size_t k = start; k < j; ++k) {
    if (k == start) mod_value = 0;
    mod_value = mod_value * 10 + (p[k] - '0');
  }
  ss3_key(mod_value, static_cast<char>(f), alt, protocol_, out);
  return j + 1;
}

std::vector<KeyReply> KeyScanner::take_replies() {
  std::vector<KeyReply> r;
  r.swap(replies_);
  return r;
}

void KeyScanner::reply(const Params& params, std::uint8_t final_byte) {
  if (final_byte == 'u') {
    replies_.push_back(KeyReply{KeyReply::Kind::KeyboardFlags,
                             static_cast<int>(params.value(0, 0, 0))});
  } else if (final_byte == 'c') {
    replies_.push_back(KeyReply{KeyReply::Kind::DeviceAttributes, 0});
  }
}

}  // namespace kalip
