// The PC key table against what a PC keyboard gives: the BIOS scan codes
// of the extended keys and the character codes of the others.
#include "terminal/model/pc_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace kalip::pc {
namespace {

constexpr InputEvent ext(std::uint8_t s) { return InputEvent::of(Key::ext(s)); }
constexpr InputEvent ch(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
// Written as a number, like the other expected codes below, so the tests do not follow a changed
// constant in the scan table.
constexpr InputEvent kNone = ext(255);  // no PC key

constexpr Modifiers kPlain{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrl{.ctrl = true};
// Designated initialisers must follow the order of the members, so alt stands before ctrl. Members
// not named stay false.
constexpr Modifiers kCtrlAlt{.alt = true, .ctrl = true};
constexpr Modifiers kShiftCtrl{.shift = true, .ctrl = true};
constexpr Modifiers kSuper{.other = true};

// Runs pc_key over one row for each combination, choosing the places where its arithmetic could
// slip: the first and last keys of the editing pad, both ends of F1 to F10, and the F11 and F12
// pairs that are numbered apart. Ctrl+F10, for instance, must be 94 + 9 = 103. Begin with Super is
// there because it must still be a bare key_down, unlike Delete or Esc with Super.
TEST(PcKeys, NamedKeys) {
  struct Case {
    NamedKey key;
    Modifiers mods;
    InputEvent want;
  };
  const Case cases[] = {
      {NamedKey::Up, kPlain, ext(72)},        {NamedKey::Up, kShift, ext(72)},
      {NamedKey::Up, kCtrl, ext(141)},        {NamedKey::Up, kAlt, ext(152)},
      {NamedKey::Up, kCtrlAlt, kNone},        {NamedKey::Left, kCtrl, ext(115)},
      {NamedKey::Right, kCtrl, ext(116)},     {NamedKey::Home, kPlain, ext(71)},
      {NamedKey::End, kCtrl, ext(117)},       {NamedKey::PageUp, kCtrl, ext(132)},
      {NamedKey::PageDown, kAlt, ext(161)},   {NamedKey::Insert, kPlain, ext(82)},
      {NamedKey::Delete, kCtrl, ext(147)},    {NamedKey::Delete, kSuper, kNone},
      {NamedKey::F1, kPlain, ext(59)},        {NamedKey::F10, kPlain, ext(68)},
      {NamedKey::F1, kShift, ext(84)},        {NamedKey::F10, kCtrl, ext(103)},
      {NamedKey::F5, kAlt, ext(108)},         {NamedKey::F11, kPlain, ext(133)},
      {NamedKey::F12, kPlain, ext(134)},      {NamedKey::F11, kShift, ext(135)},
      {NamedKey::F12, kCtrl, ext(138)},       {NamedKey::F12, kAlt, ext(140)},
      {NamedKey::F1, kShiftCtrl, kNone},      {NamedKey::BackTab, kPlain, ext(15)},
      {NamedKey::BackTab, kAlt, kNone},       {NamedKey::Begin, kPlain, InputEvent::key_down()},
      {NamedKey::Begin, kSuper, InputEvent::key_down()},
      {NamedKey::Enter, kPlain, ch(13)},      {NamedKey::Enter, kShift, ch(13)},
      {NamedKey::Enter, kCtrl, ch(10)},       {NamedKey::Enter, kAlt, ext(28)},
      {NamedKey::Tab, kPlain, ch(9)},         {NamedKey::Tab, kShift, ext(15)},
      {NamedKey::Tab, kCtrl, kNone},          {NamedKey::Tab, kAlt, ext(165)},
      {NamedKey::Backspace, kPlain, ch(8)},   {NamedKey::Backspace, kCtrl, ch(127)},
      {NamedKey::Backspace, kAlt, ext(14)},   {NamedKey::Esc, kCtrl, ch(27)},
      {NamedKey::Esc, kAlt, ext(1)},          {NamedKey::Esc, kSuper, kNone},
      {NamedKey::Pause, kPlain, InputEvent::key_down()},
      {NamedKey::Pause, kCtrl, ext(0)},  // Ctrl+Break
  };
  // EXPECT_EQ does not stop the loop, so one run reports each failing row. The key is printed as
  // its position in the enum, with Up as 0.
  for (const Case& k : cases)
    EXPECT_EQ(pc_key(k.key, k.mods), k.want)
        << "key " << int(k.key) << " shift " << k.mods.shift << " ctrl " << k.mods.ctrl << " alt "
        << k.mods.alt;
}

// Covers each branch of char_key. The pairs to keep apart are Ctrl+C, the character 3, and
// Ctrl+Space, the extended key 3; likewise 27 arriving as text gives nothing, while Ctrl+[ gives
// the character 27.
TEST(PcKeys, CharacterKeys) {
  struct Case {
    char32_t c;
    Modifiers mods;
    // Two kinds of refusal are told apart: std::nullopt means that no key comes at all, and kNone
    // is a key that the program receives and does not know.
    std::optional<InputEvent> want;
  };
  const Case cases[] = {
      {U'a', kPlain, ch('a')},       {U'A', kShift, ch('A')},
      {U'~', kPlain, ch('~')},       {U'\u015F', kPlain, ch(0x9F)},  // ş
      {U'\u0130', kPlain, ch(0x98)},  // İ
      {U'\u20AC', kPlain, kNone},     // € is not in code page 857
      {1, kPlain, std::nullopt},      {27, kPlain, std::nullopt},
      {127, kPlain, std::nullopt},    {0x85, kPlain, std::nullopt},
      {U'a', kCtrl, ch(1)},           {U'Z', kCtrl, ch(26)},
      {U'c', kShiftCtrl, ch(3)},      {U'[', kCtrl, ch(27)},
      {U'\\', kCtrl, ch(28)},         {U']', kCtrl, ch(29)},
      {U'6', kCtrl, ch(30)},          {U'-', kCtrl, ch(31)},
      {U' ', kCtrl, ext(3)},          {U'2', kCtrl, ext(3)},
      {U'1', kCtrl, kNone},
      {U'q', kAlt, ext(16)},          {U'M', kAlt, ext(50)},
      {U'a', kAlt, ext(30)},          {U'1', kAlt, ext(120)},
      {U'0', kAlt, ext(129)},         {U'-', kAlt, ext(130)},
      {U'=', kAlt, ext(131)},         {U'\u015F', kAlt, ext(250)},
      {U'a', kCtrlAlt, kNone},        {U'a', kSuper, kNone},
  };
  // The character is cast to int because C++20 streams do not accept char32_t, and is printed in
  // hexadecimal to read as a code point: ş shows as U+15f.
  for (const Case& k : cases)
    EXPECT_EQ(char_key(k.c, k.mods), k.want)
        << "U+" << std::hex << int(k.c) << " shift " << k.mods.shift << " ctrl " << k.mods.ctrl
        << " alt " << k.mods.alt;
}

}  // namespace
}  // namespace kalip::pc
