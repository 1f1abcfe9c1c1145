// Keys for the Windows tests: a key record as a keyboard puts it in the
// console's input, and the keys the decoder gives for a terminal's bytes,
// which the same keys from a console must equal.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "terminal/decoder/key_decoder.h"

namespace kalip::windows::testing {

inline INPUT_RECORD key_record(bool down, WORD vk, wchar_t ch, DWORD state) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = state;
  return r;
}

inline std::vector<InputEvent> decoded(const std::string& bytes) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0, out);
  d.expire(10'000'000, out);
  return out;
}

}  // namespace kalip::windows::testing
