// What the parts of a key report mean: the modifiers a parameter stands
// for, and the PC key (through the PC key table, pc_keys.h) that a named
// key, a character or a row of the key table makes with them. Used by the
// key decoder, which finds the parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/model/keys.h"

namespace kalip::keyform {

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
// Esc, or Alt+Esc when `alt`.
InputEvent esc(bool alt);

// Appends the key of a complete sequence: CSI with no marker (its
// parameters and final byte), ESC O (the modifier value of its digits, 1
// when none) and the Linux console's CSI [. `alt` when an Esc came before.
void csi_key(const Params& params, char final, bool alt, bool protocol,
             std::vector<InputEvent>& out);
void ss3_key(long mod_value, char final, bool alt, bool protocol, std::vector<InputEvent>& out);
void linux_key(char final, bool alt, std::vector<InputEvent>& out);

}  // namespace kalip::keyform
