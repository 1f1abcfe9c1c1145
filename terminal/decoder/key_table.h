// The escape sequences that terminals send for keys, as rows of data: the
// key decoder parses a sequence into its introducer, final byte and number,
// and looks the key up here.
#pragma once

#include <cstdint>

#include "terminal/model/pc_keys.h"

namespace kalip::keytable {

// The named keys of the PC key table, as the rows hold them.
constexpr std::uint8_t named(pc::NamedKey k) { return static_cast<std::uint8_t>(k); }
inline constexpr std::uint8_t kNavUp = named(pc::NamedKey::Up), kNavDown = named(pc::NamedKey::Down),
                              kNavLeft = named(pc::NamedKey::Left),
                              kNavRight = named(pc::NamedKey::Right),
                              kNavHome = named(pc::NamedKey::Home), kNavEnd = named(pc::NamedKey::End),
                              kNavPageUp = named(pc::NamedKey::PageUp),
                              kNavPageDown = named(pc::NamedKey::PageDown),
                              kNavInsert = named(pc::NamedKey::Insert),
                              kNavDelete = named(pc::NamedKey::Delete);
inline constexpr std::uint8_t kFn1 = named(pc::NamedKey::F1);  // F1..F12: kFn1 + 0..11
inline constexpr std::uint8_t kBackTab = named(pc::NamedKey::BackTab), kBegin = named(pc::NamedKey::Begin);
static_assert(named(pc::NamedKey::F12) == kFn1 + 11);

// How a sequence starts.
enum class Intro : std::uint8_t {
  Csi,    // ESC [
  Ss3,    // ESC O
  Linux,  // ESC [ [, the Linux console's F1..F5
};

// What a row gives.
enum class Gives : std::uint8_t {
  Named,      // the named key `value`
  Run,        // a run of named keys in order: `value + (number - first)`
  Enter,
  Tab,
  Backspace,
  Esc,
  Pad,        // the keypad character `value`
  KeyDown,    // a key that types nothing (lock keys, modifiers alone)
  Pause,      // nothing; with Ctrl it is Ctrl+Break
};

// Modifier bits as the sequences count them (the parameter is 1 + bits).
inline constexpr std::uint8_t kShift = 1, kAlt = 2, kCtrl = 4;

// The number of a CSI sequence is its first parameter (0 when absent); for
// the keyboard protocol's CSI ... u it is the key code. ESC O and ESC [ [
// carry no number; their rows match any.
inline constexpr long kAny = 99'999'999;

struct Row {
  Intro intro;
  char final;
  long first, last;    // the numbers the row covers
  Gives gives;
  std::uint8_t value = 0;  // named key, or keypad character
  std::uint8_t mods = 0;  // modifiers the form itself stands for
  bool needs_mods = false;  // without modifiers it is no key (see CSI R)
};

// rxvt ends the numbered forms in "^" for Ctrl, "@" for Ctrl+Shift and "$"
// for Shift. For such a final: true, with `final` made "~" and the
// modifiers it stands for added to `mods`.
bool numbered_alias(char& final, std::uint8_t& mods);

// The row for a sequence, or nullptr.
const Row* find(Intro intro, char final, long number);

// Codes of the keyboard protocol for keys that are no Unicode characters.
namespace code {
inline constexpr long kEnter = 13, kTab = 9, kBackspace = 127, kCtrlH = 8,
                      kEscape = 27;
inline constexpr long kCapsLock = 57358, kScrollLock = 57359,
                      kNumLock = 57360, kPrintScreen = 57361, kPause = 57362,
                      kMenu = 57363;
inline constexpr long kKeypad0 = 57399, kKeypadDecimal = 57409,
                      kKeypadDivide = 57410, kKeypadMultiply = 57411,
                      kKeypadSubtract = 57412, kKeypadAdd = 57413,
                      kKeypadEnter = 57414, kKeypadEqual = 57415,
                      kKeypadSeparator = 57416;
inline constexpr long kKeypadLeft = 57417, kKeypadRight = 57418,
                      kKeypadUp = 57419, kKeypadDown = 57420,
                      kKeypadPageUp = 57421, kKeypadPageDown = 57422,
                      kKeypadHome = 57423, kKeypadEnd = 57424,
                      kKeypadInsert = 57425, kKeypadDelete = 57426,
                      kKeypadBegin = 57427;
inline constexpr long kLeftShift = 57441, kIsoLevel5Shift = 57454;
// The private-use block the protocol takes its functional keys from.
inline constexpr long kFunctionalFirst = 57344, kFunctionalLast = 63743;
}  // namespace code

}  // namespace kalip::keytable
