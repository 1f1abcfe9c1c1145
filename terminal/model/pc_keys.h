// The PC key table: the key the program sees for a key of the keyboard and
// the modifiers held with it, as a PC keyboard tells them apart. Every back
// end maps its keys through it: the key decoder once it has parsed a
// terminal's sequence into a named key or a character and its modifiers, a
// console back end straight from its key records.
#pragma once

#include <cstdint>
#include <optional>

#include "terminal/model/keys.h"

namespace kalip::pc {

// The modifiers held with a key.
struct Modifiers {
  bool shift = false;
  bool alt = false;   // Alt or Meta
  bool ctrl = false;
  // A modifier a PC keyboard does not have (Super, Hyper): the key is then
  // none the program knows.
  bool other = false;
};

// The keys that have a name and no character of their own. The order
// matters to the decoder's table only: F1..F12 follow each other.
enum class NamedKey : std::uint8_t {
  // The editing pad and the cursor keys (also the keypad's with Num Lock
  // off). Shift changes nothing on them.
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  // F1..F12: F1 + n is F(n+1).
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // Shift+Tab sent as a key of its own (a terminal's CSI Z); Tab with Shift
  // gives the same.
  BackTab,
  // Keypad 5 with Num Lock off: types nothing, only ends a timed wait.
  Begin,
  // The keys that give a character and have modifier forms of their own.
  Enter,      // 13; Ctrl+Enter 10; Alt+Enter its extended key
  Tab,        // 9; Shift+Tab, Alt+Tab extended; Ctrl+Tab no key
  Backspace,  // 8; Ctrl+Backspace 127; Alt+Backspace extended
  Esc,        // 27, also with Shift or Ctrl; Alt+Esc extended
  // Pause types nothing (it ends a timed wait); Ctrl+Pause is Ctrl+Break.
  Pause,
};

// The key `key` gives with `mods`: an extended key (Key::ext with its scan
// code), a character key (Enter, Tab, Backspace, Esc), or
// InputEvent::key_down() for a key that types nothing. Combinations a PC
// keyboard does not give (Ctrl+Alt+Up, Shift+Ctrl+F1, Ctrl+Tab, any key
// with `other`) give the extended key scan::kUnknown, which the program
// refuses with a beep.
InputEvent pc_key(NamedKey key, Modifiers mods);

// The key that the character `c` (Unicode) gives with `mods`.
//  - No Ctrl or Alt: the code page 857 character; scan::kUnknown for a
//    character the code page lacks; nothing (std::nullopt) for a control
//    character (C0, DEL, C1), since text never becomes a control code.
//    Shift is already in `c` ('A', not 'a' with Shift).
//  - Ctrl: Ctrl+letter 1..26, Ctrl+[ \ ] ^ _ 27..31 (also Ctrl+6, Ctrl+-),
//    Ctrl+Space, Ctrl+@ and Ctrl+2 the extended key 3 (the NUL character
//    key); other characters scan::kUnknown. `c` is the character the key
//    types without Ctrl ('a' or 'A' for Ctrl+A, not 1).
//  - Alt: Alt+letter the letter key's scan code (scan::alt_letter), Alt+1..
//    Alt+0, Alt+-, Alt+= their extended keys, any other character
//    scan::kAltOther.
//  - Ctrl with Alt, and `other`: scan::kUnknown. On many layouts Ctrl+Alt
//    (AltGr) types a character: pass that character with no modifiers.
std::optional<InputEvent> char_key(char32_t c, Modifiers mods);

}  // namespace kalip::pc
