// What the parts of a key report mean: the modifiers a parameter stands
// for, and the PC key that a named key, a character or a table row makes
// with them. Used by the key decoder, which finds the parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/key_table.h"
#include "terminal/keys.h"

namespace kalip::keyform {

struct Mods {
  bool shift = false, alt = false, ctrl = false, caps = false;
  bool other = false;  // super, hyper: no PC key has them
};

// The modifiers of a parameter value (1 + bits); the keyboard protocol
// counts more of them than the older forms.
Mods mods_of(long value, bool protocol);
// With the modifier bits a sequence's form stands for added.
Mods with(Mods m, std::uint8_t bits);

// The parameters of a CSI sequence: up to 4 fields of up to 16
// colon-separated numbers ("97;5:1;97").
struct Params {
  static constexpr int kFields = 4, kSubs = 16;
  static constexpr long kMax = 99'999'999;
  long v[kFields][kSubs] = {};
  bool has[kFields][kSubs] = {};
  int subs[kFields] = {};
  int fields = 1;
  bool ok = true;  // false when a byte is no digit, ";" or ":"

  Params() = default;
  Params(const std::uint8_t* b, const std::uint8_t* e);
  bool present(int f, int s = 0) const { return f < fields && s < kSubs && has[f][s]; }
  long value(int f, int s = 0, long def = -1) const { return present(f, s) ? v[f][s] : def; }
};

constexpr InputEvent ext(std::uint8_t s) { return InputEvent::of(Key::ext(s)); }
constexpr InputEvent ch(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
// A key with no PC equivalent, or a character code page 857 lacks or that
// cannot be read: refused like any other such key.
inline constexpr InputEvent kUnknownKey = ext(scan::kUnknown);

// A character from UTF-8 text, with no modifiers: nothing for a control
// character (a terminal's text never becomes raw control codes).
std::optional<InputEvent> text_key(char32_t c);
// Esc followed by a byte below 128 that starts no sequence: Alt with it.
InputEvent alt_byte(std::uint8_t c);
// A byte below 128 that starts no sequence.
InputEvent plain_byte(std::uint8_t c);
// Esc, or with Alt+Esc when `alt`.
InputEvent esc(bool alt);

// Appends the key of a table row, with the row's own modifiers added;
// `number` is the one the row was found by, `params` the sequence's
// parameters (empty for the forms without them).
void row_key(const keytable::Row& row, long number, Mods m, const Params& params,
             std::vector<InputEvent>& out);
// Appends what a keyboard protocol report of a character key gives: its
// text, or the key with its modifiers.
void protocol_char(long code, Mods m, const Params& params, std::vector<InputEvent>& out);

}  // namespace kalip::keyform
