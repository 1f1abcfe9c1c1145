// The keys of the Windows console's key records, through the PC key table
// the escape-sequence decoder uses. Plain data in and out, so that the
// mapping is tested on any machine.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/model/keys.h"

namespace kalip::windows {

// The fields of a KEY_EVENT_RECORD that say which key it is.
struct KeyRecord {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t vk = 0;       // virtual-key code
  char16_t ch = 0;            // the UTF-16 unit it types, 0 for none
  std::uint32_t state = 0;    // dwControlKeyState
};

// dwControlKeyState's bits and the virtual-key codes used here, as
// <windows.h> defines them.
namespace state {
inline constexpr std::uint32_t kRightAlt = 0x01, kLeftAlt = 0x02, kRightCtrl = 0x04,
                               kLeftCtrl = 0x08, kShift = 0x10;
}
namespace vk {
inline constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D,
                               kShift = 0x10, kControl = 0x11, kMenu = 0x12, kPause = 0x13,
                               kCapital = 0x14, kEscape = 0x1B, kPrior = 0x21, kNext = 0x22,
                               kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                               kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                               kF1 = 0x70, kF12 = 0x7B, kCancel = 0x03;
}

// Appends the events of one key record: a key (as many as its repeat
// count), a key-down event for a key that types nothing (Shift, Ctrl or
// Alt alone, the lock keys), or nothing (a key release; a dead key). A
// character an Alt+numpad code composed comes with the release of Alt.
void key_events(const KeyRecord& r, std::vector<InputEvent>& out);

}  // namespace kalip::windows
