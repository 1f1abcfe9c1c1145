// The console's key records give the keys that the same keys give through
// a terminal's bytes: both go through one table, so a record and the
// sequence an xterm sends for the same keys must agree.
#include "terminal/windows/key_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/model/cp857.h"
#include "terminal/decoder/key_decoder.h"
#include "terminal/windows/tests/console_keys.h"

namespace kalip::windows {
namespace {

using Events = std::vector<InputEvent>;
using kalip::windows::testing::decoded;

// Starts from an empty list each time, since key_events appends and would otherwise mix in the
// events of an earlier record.
Events of(const KeyRecord& r) {
  Events out;
  key_events(r, out);
  return out;
}

// AltGr is reported as right Alt with left Ctrl, so key_of sees both modifiers held. The enhanced
// bit is set as a real keyboard sets it for the arrow block, though the mapping does not look at
// it.
constexpr std::uint32_t kShift = state::kShift, kCtrl = state::kLeftCtrl, kAlt = state::kLeftAlt,
                        kAltGr = state::kRightAlt | state::kLeftCtrl, kEnhanced = 0x100;

// The record's values are in the order down, repeat, vk, ch, state.
struct Case {
  const char* name;
  KeyRecord record;
  std::string bytes;  // what an xterm sends for the same keys
};

// The cases take each way through key_of. Up is found by named_of, whatever its character. Ctrl+A
// has character 1, but the letter key decides: 'A' | 0x20 gives 'a' with Ctrl held. Ctrl+[ has no
// letter key, so its code 27 is used as it is. AltGr+q types '@' with its modifiers dropped.
TEST(KeyRecords, GiveTheKeysOfTheSameKeysOnATerminal) {
  const Case cases[] = {
      {"a", {true, 1, 'A', u'a', 0}, "a"},
      {"Shift+a", {true, 1, 'A', u'A', kShift}, "A"},
      {"digit", {true, 1, '7', u'7', 0}, "7"},
      {"Enter", {true, 1, vk::kReturn, u'\r', 0}, "\r"},
      {"Backspace", {true, 1, vk::kBack, u'\b', 0}, "\x7f"},
      {"Esc", {true, 1, vk::kEscape, 27, 0}, "\x1b"},
      {"Tab", {true, 1, vk::kTab, u'\t', 0}, "\t"},
      {"Shift+Tab", {true, 1, vk::kTab, u'\t', kShift}, "\x1b[Z"},
      {"Ctrl+C", {true, 1, 'C', 3, kCtrl}, "\x03"},
      {"Ctrl+A", {true, 1, 'A', 1, kCtrl}, "\x01"},
      {"Ctrl+Shift+A", {true, 1, 'A', 1, kCtrl | kShift}, "\x01"},
      {"Ctrl+[", {true, 1, 0xDB, 27, kCtrl}, "\x1b"},
      {"Up", {true, 1, vk::kUp, 0, kEnhanced}, "\x1b[A"},
      {"Down", {true, 1, vk::kDown, 0, kEnhanced}, "\x1b[B"},
      {"Left", {true, 1, vk::kLeft, 0, kEnhanced}, "\x1b[D"},
      {"Right", {true, 1, vk::kRight, 0, kEnhanced}, "\x1b[C"},
      {"Home", {true, 1, vk::kHome, 0, kEnhanced}, "\x1b[H"},
      {"End", {true, 1, vk::kEnd, 0, kEnhanced}, "\x1b[F"},
      {"PageUp", {true, 1, vk::kPrior, 0, kEnhanced}, "\x1b[5~"},
      {"PageDown", {true, 1, vk::kNext, 0, kEnhanced}, "\x1b[6~"},
      {"Insert", {true, 1, vk::kInsert, 0, kEnhanced}, "\x1b[2~"},
      {"Delete", {true, 1, vk::kDelete, 0, kEnhanced}, "\x1b[3~"},
      {"keypad Home without NumLock", {true, 1, vk::kHome, 0, 0}, "\x1b[H"},
      {"Ctrl+Right", {true, 1, vk::kRight, 0, kCtrl | kEnhanced}, "\x1b[1;5C"},
      {"Alt+Up", {true, 1, vk::kUp, 0, kAlt | kEnhanced}, "\x1b[1;3A"},
      {"Ctrl+PageDown", {true, 1, vk::kNext, 0, kCtrl}, "\x1b[6;5~"},
      {"F1", {true, 1, vk::kF1, 0, 0}, "\x1bOP"},
      {"F10", {true, 1, vk::kF1 + 9, 0, 0}, "\x1b[21~"},
      {"F12", {true, 1, vk::kF12, 0, 0}, "\x1b[24~"},
      {"Shift+F3", {true, 1, vk::kF1 + 2, 0, kShift}, "\x1b[1;2R"},
      {"Ctrl+F5", {true, 1, vk::kF1 + 4, 0, kCtrl}, "\x1b[15;5~"},
      {"Alt+F11", {true, 1, vk::kF1 + 10, 0, kAlt}, "\x1b[23;3~"},
      {"Alt+x", {true, 1, 'X', u'x', kAlt}, "\x1bx"},
      {"Alt+Shift+X", {true, 1, 'X', u'X', kAlt | kShift}, "\x1bX"},
      {"Alt+1", {true, 1, '1', u'1', kAlt}, "\x1b" "1"},
      {"Alt+Enter", {true, 1, vk::kReturn, u'\r', kAlt}, "\x1b\r"},
      {"Alt+Backspace", {true, 1, vk::kBack, u'\b', kAlt}, "\x1b\x7f"},
      {"ş", {true, 1, 0xBA, u'ş', 0}, "ş"},
      {"Ğ", {true, 1, 0xDB, u'Ğ', kShift}, "Ğ"},
      {"ı", {true, 1, 'I', u'ı', 0}, "ı"},
      {"İ", {true, 1, 0xDE, u'İ', kShift}, "İ"},
      {"AltGr+q: @", {true, 1, 'Q', u'@', kAltGr}, "@"},
      {"a letter code page 857 lacks", {true, 1, 0, u'ж', 0}, "ж"},
  };
  for (const Case& c : cases) {
    const Events want = decoded(c.bytes);
    // Without this a sequence that decodes to nothing would agree with a record that gives
    // nothing, and the case would pass without testing a key.
    EXPECT_FALSE(want.empty()) << c.name;
    EXPECT_EQ(of(c.record), want) << c.name;
  }
}

// The lock and modifier keys have character 0 and no named key, so they fall through to the last
// line of key_of. Clear and Pause do have names, yet must end as the same key-down event.
TEST(KeyRecords, KeysThatTypeNothingEndAWaitOnly) {
  const InputEvent down = InputEvent::key_down();
  for (std::uint16_t key : {vk::kShift, vk::kControl, vk::kMenu, vk::kCapital, std::uint16_t{0x90},
                            std::uint16_t{0xA0}, std::uint16_t{0x5B}, vk::kClear, vk::kPause})
    EXPECT_EQ(of({true, 1, key, 0, 0}), Events{down}) << "vk " << key;
  // Let go, they give nothing; nor does any other key let go.
  EXPECT_TRUE(of({false, 1, vk::kShift, 0, 0}).empty());
  // A release with a character still gives nothing: the character counts only when the key let go
  // is Alt.
  EXPECT_TRUE(of({false, 1, 'A', u'a', 0}).empty());
}

TEST(KeyRecords, RepeatsCountAndAltNumpadComposes) {
  // One record with a repeat count of 3 must give three separate events, as three presses would.
  EXPECT_EQ(of({true, 3, 'A', u'a', 0}), Events(3, InputEvent::of(Key::ch('a'))));
  // Alt+0231 on the keypad: ç comes with Alt let go.
  EXPECT_EQ(of({false, 1, vk::kMenu, u'ç', 0}), decoded("ç"));
}

// The record is dropped before the named keys are tried; otherwise one press would arrive both
// from here and from the handler.
TEST(KeyRecords, CtrlBreakIsLeftToTheControlHandler) {
  EXPECT_TRUE(of({true, 1, vk::kCancel, 0, kCtrl}).empty());
}

}  // namespace
}  // namespace kalip::windows
