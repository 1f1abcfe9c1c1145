#include "terminal/decoder/key_forms.h"

#include <algorithm>

#include "terminal/model/cp857.h"
#include "terminal/decoder/key_table.h"

namespace kalip::keyform {

using namespace keytable;  // the named keys

namespace {

constexpr std::uint8_t kEsc = 27;

struct Mods {
  bool shift = false, alt = false, ctrl = false, caps = false;
  bool other = false;  // super, hyper: no PC key has them
};

// The modifiers of a parameter value, 1 + bits; the keyboard protocol
// counts more of them than the older forms.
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

// With the modifier bits a sequence's form stands for added.
Mods with(Mods m, std::uint8_t bits) {
  m.shift = m.shift || (bits & kShift);
  m.alt = m.alt || (bits & kAlt);
  m.ctrl = m.ctrl || (bits & kCtrl);
  return m;
}

// The editing pad's scan codes, plain, with Ctrl and with Alt, in the order
// of the named keys.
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

bool is_ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

// Enter, Tab, Backspace and Esc with the modifiers a PC keyboard tells
// apart on them.
struct EditingKey {
  InputEvent plain, shift, ctrl, alt, ctrl_alt;
};
constexpr EditingKey kEnterKey{ch(13), ch(13), ch(10), ext(scan::kAltEnter),
                               ext(scan::kAltEnter)};
constexpr EditingKey kTabKey{ch(9), ext(scan::kShiftTab), kUnknownKey, ext(scan::kAltTab),
                             kUnknownKey};
// Ctrl+Backspace gives 127 on a PC keyboard.
constexpr EditingKey kBackspaceKey{ch(8), ch(8), ch(127), ext(scan::kAltBackspace),
                                   ext(scan::kAltBackspace)};
constexpr EditingKey kEscKey{ch(kEsc), ch(kEsc), ch(kEsc), ext(scan::kAltEsc),
                             ext(scan::kAltEsc)};

InputEvent editing_key(const EditingKey& k, const Mods& m) {
  if (m.other) return kUnknownKey;
  if (m.ctrl && m.alt) return k.ctrl_alt;
  if (m.alt) return k.alt;
  if (m.ctrl) return k.ctrl;
  return m.shift ? k.shift : k.plain;
}

bool valid_code_point(long u) { return u >= 0 && u <= 0x10FFFF && !(u >= 0xD800 && u < 0xE000); }

// What a character key of the protocol types, unless Ctrl or Alt alone
// make it a command key (Ctrl and Alt together are the third-level shift
// of some layouts): the text the report carries, or the key itself.
void typed(char32_t c, Mods m, const Params& params, std::vector<InputEvent>& out) {
  const bool command = (m.ctrl != m.alt) || m.other;
  if (!command && params.present(2)) {
    for (int s = 0; s < params.subs[2]; ++s) {
      const long t = params.value(2, s);
      if (!valid_code_point(t)) continue;
      if (auto k = char_key(static_cast<char32_t>(t), Mods{})) out.push_back(*k);
    }
    return;
  }
  if (m.shift && params.present(0, 1)) {
    const long s = params.value(0, 1);  // the shifted key, when reported
    if (s >= 32 && valid_code_point(s)) c = static_cast<char32_t>(s);
  } else if (m.shift != m.caps && is_letter_with_case(c)) {
    c = shifted_letter(c);
  }
  if (auto k = char_key(c, m)) out.push_back(*k);
}

// Appends the key of a table row, with the modifiers its form stands for
// added; `number` is the one the row was found by.
void row_key(const Row& row, long number, Mods m, const Params& params,
             std::vector<InputEvent>& out) {
  m = with(m, row.mods);
  switch (row.gives) {
    case Gives::Named: out.push_back(named_key(row.value, m)); return;
    case Gives::Run:
      out.push_back(named_key(row.value + static_cast<int>(number - row.first), m));
      return;
    case Gives::Enter: out.push_back(editing_key(kEnterKey, m)); return;
    case Gives::Tab: out.push_back(editing_key(kTabKey, m)); return;
    case Gives::Backspace: out.push_back(editing_key(kBackspaceKey, m)); return;
    case Gives::Esc: out.push_back(editing_key(kEscKey, m)); return;
    case Gives::KeyDown: out.push_back(InputEvent::key_down()); return;
    case Gives::Pause:  // with Ctrl it is Break
      out.push_back(m.ctrl ? ext(scan::kCtrlBreak) : InputEvent::key_down());
      return;
    case Gives::Pad:
      // Ctrl does not make a keypad character a control character as it
      // does on the main keys.
      if (m.ctrl && !m.alt) {
        out.push_back(kUnknownKey);
        return;
      }
      m.shift = false;
      typed(row.value, m, params, out);
      return;
  }
}

// A keyboard protocol report of a character key.
void protocol_char(long code, Mods m, const Params& params, std::vector<InputEvent>& out) {
  if (code < 32 || !valid_code_point(code)) return;
  typed(static_cast<char32_t>(code), m, params, out);
}

}  // namespace

Params::Params(const std::uint8_t* b, const std::uint8_t* e) {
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

std::optional<InputEvent> text_key(char32_t c) { return char_key(c, Mods{}); }

// Esc followed by a byte other than Esc, "[" or "O" that is one key: Alt
// with that key.
InputEvent alt_byte(std::uint8_t c) {
  Mods m;
  m.alt = true;
  if (c == 13) return editing_key(kEnterKey, m);
  if (c == 9) return editing_key(kTabKey, m);
  if (c == 8 || c == 127) return editing_key(kBackspaceKey, m);
  if (c < 32) return kUnknownKey;  // Ctrl+Alt+letter
  return *char_key(c, m);
}

// A byte below 128 that starts no sequence.
InputEvent plain_byte(std::uint8_t c) {
  if (c == 0) return ext(3);  // Ctrl+Space, Ctrl+@
  if (c == 127) return ch(8);
  return ch(c);
}

InputEvent esc(bool alt) {
  return alt ? kEscKey.alt : kEscKey.plain;
}

void csi_key(const Params& params, char final, bool alt, bool protocol,
             std::vector<InputEvent>& out) {
  if (!params.ok) return;
  const long event = params.value(1, 1, 1);
  if (event != 1 && event != 2) return;  // a release gives nothing
  const long mod_value = params.value(1, 0, 1);
  Mods m = mods_of(mod_value, protocol);
  m.alt = m.alt || alt;
  std::uint8_t form_mods = 0;
  numbered_alias(final, form_mods);
  m = with(m, form_mods);
  if (final == 'u' && !protocol) return;
  const long number = params.value(0, 0, 0);
  const Row* row = find(Intro::Csi, final, number);
  if (row == nullptr) {
    if (final == 'u') protocol_char(number, m, params, out);
    return;  // paste markers, focus reports, unknown numbers: no key
  }
  if (row->needs_mods && mod_value < 2) return;
  row_key(*row, number, m, params, out);
}

void ss3_key(long mod_value, char final, bool alt, bool protocol, std::vector<InputEvent>& out) {
  Mods m = mods_of(mod_value, protocol);
  m.alt = m.alt || alt;
  if (const Row* row = find(Intro::Ss3, final, 0)) row_key(*row, 0, m, Params{}, out);
}

void linux_key(char final, bool alt, std::vector<InputEvent>& out) {
  Mods m;
  m.alt = alt;
  if (const Row* row = find(Intro::Linux, final, 0)) row_key(*row, 0, m, Params{}, out);
}

}  // namespace kalip::keyform
