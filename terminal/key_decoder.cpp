#include "terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "terminal/cp857.h"

namespace kalip {

namespace {

constexpr std::uint8_t kEsc = 27;

// The keys that have a name and no character of their own.
enum Named : int {
  kNavUp, kNavDown, kNavLeft, kNavRight, kNavHome, kNavEnd, kNavPageUp,
  kNavPageDown, kNavInsert, kNavDelete,           // the editing pad: 0..9
  kFn1,                                           // F1..F12: 10..21
  kBackTab = kFn1 + 12, kBegin,                   // Shift+Tab, keypad 5
};

constexpr std::uint8_t kNavPlain[10] = {scan::kUp,     scan::kDown,
                                        scan::kLeft,   scan::kRight,
                                        scan::kHome,   scan::kEnd,
                                        scan::kPageUp, scan::kPageDown,
                                        scan::kInsert, scan::kDelete};
constexpr std::uint8_t kNavCtrl[10] = {
    scan::kCtrlUp,     scan::kCtrlDown,     scan::kCtrlLeft,
    scan::kCtrlRight,  scan::kCtrlHome,     scan::kCtrlEnd,
    scan::kCtrlPageUp, scan::kCtrlPageDown, scan::kCtrlInsert,
    scan::kCtrlDelete};
constexpr std::uint8_t kNavAlt[10] = {
    scan::kAltUp,     scan::kAltDown,     scan::kAltLeft,   scan::kAltRight,
    scan::kAltHome,   scan::kAltEnd,      scan::kAltPageUp, scan::kAltPageDown,
    scan::kAltInsert, scan::kAltDelete};

InputEvent ext(std::uint8_t s) { return InputEvent::of(Key::ext(s)); }
InputEvent ch(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
const InputEvent kUnknownKey = ext(scan::kUnknown);

bool is_ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decodes one UTF-8 character: its length, 0 when the input ends inside it,
// -1 when the first byte starts no valid character (that byte is dropped).
int decode_utf8(const std::uint8_t* p, std::size_t n, char32_t& cp) {
  const std::uint8_t b = p[0];
  int len = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b < 0xC2) {
    return -1;  // continuation byte or overlong lead
  } else if (b < 0xE0) {
    len = 2, cp = b & 0x1Fu;
  } else if (b < 0xF0) {
    len = 3, cp = b & 0x0Fu;
  } else if (b < 0xF5) {
    len = 4, cp = b & 0x07u;
  } else {
    return -1;
  }
  for (int i = 1; i < len; ++i) {
    if (static_cast<std::size_t>(i) >= n) return 0;
    const std::uint8_t c = p[i];
    if ((c & 0xC0) != 0x80) return -1;
    if (i == 1) {
      // Overlong forms, surrogates and code points past U+10FFFF.
      if ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0) ||
          (b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))
        return -1;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return len;
}

char32_t shifted_letter(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  switch (c) {
    case 0xE7: return 0xC7;    // ç Ç
    case 0xF6: return 0xD6;    // ö Ö
    case 0xFC: return 0xDC;    // ü Ü
    case 0x11F: return 0x11E;  // ğ Ğ
    case 0x15F: return 0x15E;  // ş Ş
    case 0x131: return 'I';    // ı I
    default: return c;
  }
}

bool is_letter_with_case(char32_t c) { return shifted_letter(c) != c; }

struct Mods {
  bool shift = false, alt = false, ctrl = false, caps = false;
  bool other = false;  // super, hyper: no PC key has them
};

// The modifiers of a parameter value: 1 + bits.
Mods mods_of(long value, bool protocol) {
  Mods m;
  if (value < 1) value = 1;
  if (value > 256) {
    m.other = true;
    return m;
  }
  const long bits = value - 1;
  m.shift = bits & 1;
  m.alt = bits & 2;
  m.ctrl = bits & 4;
  if (protocol) {
    m.other = bits & (8 | 16);  // super, hyper
    m.alt = m.alt || (bits & 32);  // meta
    m.caps = bits & 64;  // caps lock, num lock: states, not modifiers
  } else {
    m.alt = m.alt || (bits & 8);  // meta
    m.other = bits & ~15L;
  }
  return m;
}

InputEvent named_key(int k, const Mods& m) {
  if (k == kBegin) return InputEvent::key_down();  // gives nothing
  if (m.other) return kUnknownKey;
  if (k < kFn1) {
    // A PC keyboard ignores Shift on these keys.
    if (m.ctrl && m.alt) return kUnknownKey;
    if (m.ctrl) return ext(kNavCtrl[k]);
    if (m.alt) return ext(kNavAlt[k]);
    return ext(kNavPlain[k]);
  }
  if (k < kBackTab) {
    const int f = k - kFn1;  // 0..11
    if (int{m.shift} + int{m.ctrl} + int{m.alt} > 1) return kUnknownKey;
    // F11 and F12 come after the others, in pairs: 133 134, 135 136 ...
    if (f >= 10) {
      const std::uint8_t base = m.alt     ? scan::kAltF11
                                : m.ctrl  ? scan::kCtrlF11
                                : m.shift ? scan::kShiftF11
                                          : scan::kF11;
      return ext(static_cast<std::uint8_t>(base + (f - 10)));
    }
    const std::uint8_t base = m.alt     ? scan::kAltF1
                              : m.ctrl  ? scan::kCtrlF1
                              : m.shift ? scan::kShiftF1
                                        : scan::kF1;
    return ext(static_cast<std::uint8_t>(base + f));
  }
  // Shift+Tab
  if (m.ctrl || m.alt) return kUnknownKey;
  return ext(scan::kShiftTab);
}

// A character key with modifiers. Nothing for a control character (a
// terminal's text never becomes raw control codes).
std::optional<InputEvent> char_key(char32_t c, const Mods& m) {
  if (m.other) return kUnknownKey;
  if (m.ctrl && m.alt) return kUnknownKey;
  if (m.alt) {
    if (is_ascii_letter(c)) return ext(scan::alt_letter(static_cast<char>(c)));
    if (c >= '1' && c <= '9')
      return ext(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')));
    if (c == '0') return ext(static_cast<std::uint8_t>(scan::kAlt1 + 9));
    if (c == '-') return ext(scan::kAltMinus);
    if (c == '=') return ext(scan::kAltEquals);
    return ext(scan::kAltOther);
  }
  if (m.ctrl) {
    if (is_ascii_letter(c)) return ch(static_cast<std::uint8_t>(c & 0x1Fu));
    switch (c) {
      case ' ': case '@': case '2': return ext(3);  // the NUL character key
      case '[': return ch(27);
      case '\\': return ch(28);
      case ']': return ch(29);
      case '^': case '6': return ch(30);
      case '_': case '-': return ch(31);
      default: return kUnknownKey;
    }
  }
  if (c < 32 || (c >= 127 && c < 160)) return std::nullopt;
  if (c < 127) return ch(static_cast<std::uint8_t>(c));
  const int code = cp857::from_unicode(c);
  if (code < 0) return kUnknownKey;
  return ch(static_cast<std::uint8_t>(code));
}

// A character of the numeric keypad. Ctrl does not make it a control
// character as it does on the main keys.
std::optional<InputEvent> pad_key(char32_t c, const Mods& m) {
  if (m.ctrl && !m.alt) return kUnknownKey;
  return char_key(c, m);
}

InputEvent enter_key(const Mods& m) {
  if (m.other) return kUnknownKey;
  if (m.alt) return ext(scan::kAltEnter);
  if (m.ctrl) return ch(10);  // as a PC keyboard gives Ctrl+Enter
  return ch(13);
}

InputEvent tab_key(const Mods& m) {
  if (m.other || m.ctrl) return kUnknownKey;
  if (m.alt) return ext(scan::kAltTab);
  if (m.shift) return ext(scan::kShiftTab);
  return ch(9);
}

InputEvent backspace_key(const Mods& m) {
  if (m.other) return kUnknownKey;
  if (m.alt) return ext(scan::kAltBackspace);
  if (m.ctrl) return ch(127);  // as a PC keyboard gives Ctrl+Backspace
  return ch(8);
}

InputEvent esc_key(const Mods& m) {
  if (m.other) return kUnknownKey;
  if (m.alt) return ext(scan::kAltEsc);
  return ch(kEsc);
}

// Esc followed by a byte other than Esc, "[" or "O" that is one key: Alt
// with that key.
InputEvent alt_byte(std::uint8_t c) {
  Mods m;
  m.alt = true;
  if (c == 13) return enter_key(m);
  if (c == 9) return tab_key(m);
  if (c == 8 || c == 127) return backspace_key(m);
  if (c < 32) return kUnknownKey;  // Ctrl+Alt+letter
  return *char_key(c, m);
}

// A byte below 128 that starts no sequence.
InputEvent plain_byte(std::uint8_t c) {
  if (c == 0) return ext(3);  // Ctrl+Space, Ctrl+@
  if (c == 127) return ch(8);
  return ch(c);
}

// The number of a "CSI number ~" key.
int tilde_key(long number, bool& shifted) {
  shifted = false;
  switch (number) {
    case 1: case 7: return kNavHome;
    case 2: return kNavInsert;
    case 3: return kNavDelete;
    case 4: case 8: return kNavEnd;
    case 5: return kNavPageUp;
    case 6: return kNavPageDown;
    case 11: case 12: case 13: case 14: case 15:
      return kFn1 + static_cast<int>(number - 11);
    case 17: case 18: case 19: case 20: case 21:
      return kFn1 + 5 + static_cast<int>(number - 17);
    case 23: return kFn1 + 10;
    case 24: return kFn1 + 11;
    default: break;
  }
  // F13..F20 are Shift+F3..Shift+F10 on the terminals that send them.
  static constexpr long kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kShifted[i] == number) {
      shifted = true;
      return kFn1 + 2 + i;
    }
  }
  return -1;
}

}  // namespace

struct KeyDecoder::Params {
  static constexpr int kFields = 4, kSubs = 16;
  static constexpr long kMax = 99'999'999;
  long v[kFields][kSubs] = {};
  bool has[kFields][kSubs] = {};
  int subs[kFields] = {};
  int fields = 1;
  bool ok = true;

  Params(const std::uint8_t* b, const std::uint8_t* e) {
    int f = 0, s = 0;
    for (; b != e; ++b) {
      const std::uint8_t c = *b;
      if (c >= '0' && c <= '9') {
        if (s >= kSubs) continue;  // a text longer than we keep
        if (!has[f][s]) v[f][s] = 0, has[f][s] = true;
        v[f][s] = std::min(kMax, v[f][s] * 10 + (c - '0'));
        subs[f] = std::max(subs[f], s + 1);
      } else if (c == ';') {
        if (++f >= kFields) {
          ok = false;
          return;
        }
        fields = f + 1;
        s = 0;
      } else if (c == ':') {
        ++s;
      } else {
        ok = false;
        return;
      }
    }
  }
  bool present(int f, int s = 0) const {
    return f < fields && s < kSubs && has[f][s];
  }
  long value(int f, int s = 0, long def = -1) const {
    return present(f, s) ? v[f][s] : def;
  }
};

void KeyDecoder::feed(const std::uint8_t* data, std::size_t n,
                      std::int64_t now_us, std::vector<InputEvent>& out) {
  if (deadline() != kNoDeadline && now_us >= deadline()) expire(now_us, out);
  if (n == 0) return;
  pending_since_ = now_us;
  const bool fresh = pending_.empty();
  if (!fresh) pending_.insert(pending_.end(), data, data + n);
  const std::uint8_t* p = fresh ? data : pending_.data();
  const std::size_t size = fresh ? n : pending_.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t used = step(p + i, size - i, false, out);
    if (used == 0) break;  // cut short: wait for more
    i += used;
  }
  if (fresh) {
    pending_.assign(data + i, data + n);
  } else {
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::int64_t KeyDecoder::deadline() const {
  if (pending_.empty() && !discarding_) return kNoDeadline;
  return pending_since_ + kEscTimeoutUs;
}

void KeyDecoder::expire(std::int64_t now_us, std::vector<InputEvent>& out) {
  const std::int64_t due = deadline();
  if (due == kNoDeadline || now_us < due) return;
  std::size_t i = 0;
  while (i < pending_.size()) {
    const std::size_t used =
        step(pending_.data() + i, pending_.size() - i, true, out);
    i += std::max<std::size_t>(used, 1);
  }
  pending_.clear();
  discarding_ = false;
}

std::vector<KeyDecoder::Reply> KeyDecoder::take_replies() {
  std::vector<Reply> r;
  r.swap(replies_);
  return r;
}

void KeyDecoder::set_keyboard_protocol(bool on) { protocol_ = on; }

// Decodes the token at p (n > 0 bytes available). Returns the bytes used,
// or 0 when the input ends inside it; with `force` the end is final and
// something is always used.
std::size_t KeyDecoder::step(const std::uint8_t* p, std::size_t n, bool force,
                             std::vector<InputEvent>& out) {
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
  const int len = decode_utf8(p, n, cp);
  if (len < 0) return 1;
  if (len == 0) return force ? n : 0;
  if (auto k = char_key(cp, Mods{})) out.push_back(*k);
  return static_cast<std::size_t>(len);
}

std::size_t KeyDecoder::escape(const std::uint8_t* p, std::size_t n,
                               bool force, std::vector<InputEvent>& out) {
  if (n == 1) {
    if (!force) return 0;
    out.push_back(ch(kEsc));
    return 1;
  }
  const std::uint8_t c = p[1];
  if (c == '[') return csi(p, n, 2, force, false, out);
  if (c == 'O') return ss3(p, n, 2, force, false, out);
  if (c == kEsc) {
    // Esc Esc: Alt+Esc, or Alt with the sequence that follows.
    if (n == 2) {
      if (!force) return 0;
      out.push_back(ext(scan::kAltEsc));
      return 2;
    }
    if (p[2] == '[') return csi(p, n, 3, force, true, out);
    if (p[2] == 'O') return ss3(p, n, 3, force, true, out);
    out.push_back(ext(scan::kAltEsc));
    return 2;
  }
  if (c < 0x80) {
    out.push_back(alt_byte(c));
    return 2;
  }
  char32_t cp = 0;
  const int len = decode_utf8(p + 1, n - 1, cp);
  if (len == 0) return force ? n : 0;
  if (len < 0) {
    out.push_back(ch(kEsc));  // the broken byte after it is dropped next
    return 1;
  }
  out.push_back(ext(scan::kAltOther));
  return 1 + static_cast<std::size_t>(len);
}

std::size_t KeyDecoder::csi(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  if (j == n) {
    if (!force) return 0;
    if (!alt) out.push_back(ext(scan::kAltOther));  // Alt+[
    return n;
  }
  if (p[j] == '[') {
    // The Linux console's F1..F5: CSI [ A .. E.
    if (j + 1 == n) return force ? n : 0;
    const std::uint8_t f = p[j + 1];
    if (f >= 'A' && f <= 'E') {
      Mods m;
      m.alt = alt;
      out.push_back(named_key(kFn1 + (f - 'A'), m));
      return j + 2;
    }
    return (f >= 0x40 && f <= 0x7E) ? j + 2 : j + 1;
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
    if (c == '$' && marker == 0) break;  // the Shift form of one terminal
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
  csi_final(marker, params, final, alt, out);
  return j + 1;
}

std::size_t KeyDecoder::ss3(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  // Old forms carry the modifiers as digits: ESC O 5 A.
  while (j < n && j - start < 2 && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == n) {
    if (!force) return 0;
    if (j == 2) out.push_back(ext(scan::alt_letter('O')));  // Alt+O
    return n;
  }
  const std::uint8_t f = p[j];
  if (f < 0x40 || f > 0x7E) {
    if (j == 2) {
      out.push_back(ext(scan::alt_letter('O')));
      return 2;
    }
    return j;
  }
  long mod_value = 1;
  for (std::size_t k = start; k < j; ++k) {
    if (k == start) mod_value = 0;
    mod_value = mod_value * 10 + (p[k] - '0');
  }
  Mods m = mods_of(mod_value, protocol_);
  m.alt = m.alt || alt;
  auto pad = [&](char c) {
    if (auto k = pad_key(static_cast<char32_t>(c), m)) out.push_back(*k);
  };
  switch (f) {
    case 'A': out.push_back(named_key(kNavUp, m)); break;
    case 'B': out.push_back(named_key(kNavDown, m)); break;
    case 'C': out.push_back(named_key(kNavRight, m)); break;
    case 'D': out.push_back(named_key(kNavLeft, m)); break;
    case 'H': out.push_back(named_key(kNavHome, m)); break;
    case 'F': out.push_back(named_key(kNavEnd, m)); break;
    case 'E': out.push_back(named_key(kBegin, m)); break;
    case 'P': case 'Q': case 'R': case 'S':
      out.push_back(named_key(kFn1 + (f - 'P'), m));
      break;
    case 'M': out.push_back(enter_key(m)); break;
    case 'I': out.push_back(tab_key(m)); break;
    case 'X': pad('='); break;
    case 'a': case 'b': case 'c': case 'd': {
      // Ctrl with an arrow key, in one terminal's own form.
      static constexpr int kArrow[4] = {kNavUp, kNavDown, kNavRight, kNavLeft};
      m.ctrl = true;
      out.push_back(named_key(kArrow[f - 'a'], m));
      break;
    }
    default:
      if (f >= 'j' && f <= 'y') pad("*+,-./0123456789"[f - 'j']);
      break;  // anything else: no known key, dropped
  }
  return j + 1;
}

void KeyDecoder::csi_final(std::uint8_t marker, const Params& params,
                           std::uint8_t final, bool alt,
                           std::vector<InputEvent>& out) {
  if (marker == '?') {
    if (final == 'u') {
      replies_.push_back(Reply{Reply::Kind::KeyboardFlags,
                               static_cast<int>(params.value(0, 0, 0))});
    } else if (final == 'c') {
      replies_.push_back(Reply{Reply::Kind::DeviceAttributes, 0});
    }
    return;
  }
  if (marker != 0 || !params.ok) return;  // mouse reports and the like
  const long event = params.value(1, 1, 1);
  if (event != 1 && event != 2) return;  // a release gives nothing
  Mods m = mods_of(params.value(1, 0, 1), protocol_);
  m.alt = m.alt || alt;

  switch (final) {
    case 'u':
      if (protocol_) protocol_key(params, alt, out);
      return;
    case '~': case '^': case '@': case '$': {
      bool shifted = false;
      const int k = tilde_key(params.value(0), shifted);
      if (k < 0) return;  // paste markers, unknown numbers
      // One terminal marks Ctrl with "^", Ctrl+Shift with "@", Shift with "$".
      if (final == '^' || final == '@') m.ctrl = true;
      if (final == '@' || final == '$' || shifted) m.shift = true;
      out.push_back(named_key(k, m));
      return;
    }
    default: break;
  }

  const long first = params.value(0);
  switch (final) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': case 'E':
    case 'P': case 'Q': case 'S': case 'Z': {
      if (first != -1 && first != 1) return;
      int k = kBackTab;
      switch (final) {
        case 'A': k = kNavUp; break;
        case 'B': k = kNavDown; break;
        case 'C': k = kNavRight; break;
        case 'D': k = kNavLeft; break;
        case 'H': k = kNavHome; break;
        case 'F': k = kNavEnd; break;
        case 'E': k = kBegin; break;
        case 'P': case 'Q': case 'S': k = kFn1 + (final - 'P'); break;
        default: break;
      }
      out.push_back(named_key(k, m));
      return;
    }
    case 'R':
      // CSI 1;m R is F3 with modifiers; it is also a cursor report of row 1
      // and column m. The program asks for no cursor position, so it is
      // taken as the key. Other rows, and column 1 (never a key), are
      // cursor reports and dropped.
      if (first == 1 && params.value(1, 0, 1) >= 2)
        out.push_back(named_key(kFn1 + 2, m));
      return;
    case 'a': case 'b': case 'c': case 'd': {
      // Shift with an arrow key, in one terminal's own form.
      if (params.fields != 1 || params.present(0)) return;
      static constexpr int kArrow[4] = {kNavUp, kNavDown, kNavRight, kNavLeft};
      out.push_back(named_key(kArrow[final - 'a'], m));
      return;
    }
    default:
      return;  // focus reports and everything else: no key
  }
}

void KeyDecoder::protocol_key(const Params& params, bool alt,
                              std::vector<InputEvent>& out) {
  const long code = params.value(0);
  if (code < 0) return;
  Mods m = mods_of(params.value(1, 0, 1), protocol_);
  m.alt = m.alt || alt;

  switch (code) {
    case 13: out.push_back(enter_key(m)); return;
    case 9: out.push_back(tab_key(m)); return;
    case 8: case 127: out.push_back(backspace_key(m)); return;
    case 27: out.push_back(esc_key(m)); return;
    case 57358: case 57359: case 57360:  // caps, scroll, num lock
    case 57361:                          // print screen
    case 57363:                          // menu
      out.push_back(InputEvent::key_down());
      return;
    case 57362:  // pause; with Ctrl it is Break
      out.push_back(m.ctrl ? ext(scan::kCtrlBreak) : InputEvent::key_down());
      return;
    case 57414: out.push_back(enter_key(m)); return;  // keypad Enter
    default: break;
  }
  if (code >= 57441 && code <= 57454) {  // the modifier keys alone
    out.push_back(InputEvent::key_down());
    return;
  }
  if (code >= 57417 && code <= 57427) {  // keypad editing keys
    static constexpr int kPad[11] = {kNavLeft,     kNavRight,  kNavUp,
                                     kNavDown,     kNavPageUp, kNavPageDown,
                                     kNavHome,     kNavEnd,    kNavInsert,
                                     kNavDelete,   kBegin};
    out.push_back(named_key(kPad[code - 57417], m));
    return;
  }
  char32_t c = 0;
  if (code >= 57399 && code <= 57416) {  // keypad characters
    if (m.ctrl && !m.alt) {
      out.push_back(kUnknownKey);
      return;
    }
    c = static_cast<char32_t>("0123456789./*-+\r=,"[code - 57399]);
    m.shift = false;
  } else if (code >= 57344 && code <= 63743) {
    out.push_back(InputEvent::key_down());  // media keys, F13.. and the like
    return;
  } else if (code < 32 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
    return;
  } else {
    c = static_cast<char32_t>(code);
  }

  // The text the key types, unless Ctrl or Alt alone make it a command key
  // (Ctrl and Alt together are the third-level shift of some layouts).
  const bool command = (m.ctrl != m.alt) || m.other;
  if (!command && params.present(2)) {
    for (int s = 0; s < params.subs[2]; ++s) {
      if (!params.present(2, s)) continue;
      const long t = params.value(2, s);
      if (t > 0x10FFFF || (t >= 0xD800 && t < 0xE000)) continue;
      if (auto k = char_key(static_cast<char32_t>(t), Mods{})) out.push_back(*k);
    }
    return;
  }
  if (m.shift && params.present(0, 1)) {
    const long s = params.value(0, 1);  // the shifted key, when reported
    if (s >= 32 && s <= 0x10FFFF && !(s >= 0xD800 && s < 0xE000))
      c = static_cast<char32_t>(s);
  } else if (m.shift != m.caps && is_letter_with_case(c)) {
    c = shifted_letter(c);
  }
  if (auto k = char_key(c, m)) out.push_back(*k);
}

}  // namespace kalip
