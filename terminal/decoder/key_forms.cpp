#include "terminal/decoder/key_forms.h"

#include <algorithm>

#include "terminal/decoder/key_table.h"
#include "terminal/model/pc_keys.h"

namespace kalip::keyform {

using namespace keytable;  // the named keys

namespace {

// The PC modifiers, and Caps Lock, which the keyboard protocol reports.
struct Mods : pc::Modifiers {
  bool caps = false;  // caps lock, num lock: states, not modifiers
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
      if (auto k = pc::char_key(static_cast<char32_t>(t), {})) out.push_back(*k);
    }
    return;
  }
  if (m.shift && params.present(0, 1)) {
    const long s = params.value(0, 1);  // the shifted key, when reported
    if (s >= 32 && valid_code_point(s)) c = static_cast<char32_t>(s);
  } else if (m.shift != m.caps && is_letter_with_case(c)) {
    c = shifted_letter(c);
  }
  if (auto k = pc::char_key(c, m)) out.push_back(*k);
}

// Appends the key of a table row, with the modifiers its form stands for
// added; `number` is the one the row was found by.
void row_key(const Row& row, long number, Mods m, const Params& params,
             std::vector<InputEvent>& out) {
  m = with(m, row.mods);
  switch (row.gives) {
    case Gives::Named: out.push_back(pc::pc_key(pc::NamedKey{row.value}, m)); return;
    case Gives::Run:
      out.push_back(pc::pc_key(pc::NamedKey(row.value + static_cast<int>(number - row.first)), m));
      return;
    case Gives::Enter: out.push_back(pc::pc_key(pc::NamedKey::Enter, m)); return;
    case Gives::Tab: out.push_back(pc::pc_key(pc::NamedKey::Tab, m)); return;
    case Gives::Backspace: out.push_back(pc::pc_key(pc::NamedKey::Backspace, m)); return;
    case Gives::Esc: out.push_back(pc::pc_key(pc::NamedKey::Esc, m)); return;
    case Gives::KeyDown: out.push_back(InputEvent::key_down()); return;
    case Gives::Pause: out.push_back(pc::pc_key(pc::NamedKey::Pause, m)); return;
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

std::optional<InputEvent> text_key(char32_t c) { return pc::char_key(c, {}); }

// Esc followed by a byte other than Esc, "[" or "O" that is one key: Alt
// with that key.
InputEvent alt_byte(std::uint8_t c) {
  pc::Modifiers m;
  m.alt = true;
  if (c == 13) return pc::pc_key(pc::NamedKey::Enter, m);
  if (c == 9) return pc::pc_key(pc::NamedKey::Tab, m);
  if (c == 8 || c == 127) return pc::pc_key(pc::NamedKey::Backspace, m);
  if (c < 32) return kUnknownKey;  // Ctrl+Alt+letter
  return *pc::char_key(c, m);
}

// A byte below 128 that starts no sequence.
InputEvent plain_byte(std::uint8_t c) {
  if (c == 0) return ext(3);  // Ctrl+Space, Ctrl+@
  if (c == 127) return ch(8);
  return ch(c);
}

InputEvent esc(bool alt) {
  pc::Modifiers m;
  m.alt = alt;
  return pc::pc_key(pc::NamedKey::Esc, m);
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
