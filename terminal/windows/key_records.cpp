#include "terminal/windows/key_records.h"

#include <optional>

#include "terminal/key_forms.h"
#include "terminal/key_table.h"

namespace kalip::windows {

namespace {

using namespace keytable;

// The named key of a virtual-key code, or -1.
int named_of(std::uint16_t code) {
  switch (code) {
    case vk::kUp: return kNavUp;
    case vk::kDown: return kNavDown;
    case vk::kLeft: return kNavLeft;
    case vk::kRight: return kNavRight;
    case vk::kHome: return kNavHome;
    case vk::kEnd: return kNavEnd;
    case vk::kPrior: return kNavPageUp;
    case vk::kNext: return kNavPageDown;
    case vk::kInsert: return kNavInsert;
    case vk::kDelete: return kNavDelete;
    case vk::kClear: return kBegin;
    default:
      if (code >= vk::kF1 && code <= vk::kF12) return kFn1 + (code - vk::kF1);
      return -1;
  }
}

bool is_letter_key(std::uint16_t code) { return code >= 'A' && code <= 'Z'; }
bool is_digit_key(std::uint16_t code) { return code >= '0' && code <= '9'; }

std::optional<InputEvent> key_of(const KeyRecord& r) {
  const bool shift = r.state & state::kShift;
  const bool ctrl = r.state & (state::kLeftCtrl | state::kRightCtrl);
  const bool alt = r.state & (state::kLeftAlt | state::kRightAlt);
  std::uint8_t mods = 0;
  if (shift) mods |= kShift;
  if (ctrl) mods |= kCtrl;
  if (alt) mods |= kAlt;

  // Ctrl+Break comes to the control handler; its record would be a second one.
  if (r.vk == vk::kCancel) return std::nullopt;
  if (r.vk == vk::kTab) return keyform::editing_pc_key(9, mods);
  if (r.vk == vk::kReturn) return keyform::editing_pc_key(13, mods);
  if (r.vk == vk::kBack) return keyform::editing_pc_key(8, mods);
  if (r.vk == vk::kEscape) return keyform::editing_pc_key(27, mods);
  if (int named = named_of(r.vk); named >= 0) return keyform::pc_key(named, mods);

  const char32_t c = r.ch;
  // AltGr is Ctrl and Alt together: what it types is the character.
  if (ctrl && alt && c >= 32) return keyform::char_key(c, 0);
  // With Ctrl or Alt the key counts, not what the layout makes of it:
  // Ctrl+C is 3, Alt+Q the scan code of Q, on any layout.
  if (ctrl || alt) {
    if (is_letter_key(r.vk) || is_digit_key(r.vk))
      return keyform::char_key(static_cast<char32_t>(r.vk | (is_letter_key(r.vk) ? 0x20 : 0)),
                               static_cast<std::uint8_t>(mods & ~kShift));
    // Ctrl+[, \, ], ^ and _ wherever the layout puts them: the console gives the code.
    if (ctrl && !alt && c >= 27 && c < 32) return keyform::ch(static_cast<std::uint8_t>(c));
    if (c >= 32) return keyform::char_key(c, static_cast<std::uint8_t>(mods & ~kShift));
  }
  // A surrogate: no code page 857 character is outside the first plane.
  if (c >= 0xD800 && c < 0xE000) return c < 0xDC00 ? std::optional(keyform::kUnknownKey) : std::nullopt;
  if (c >= 32) return keyform::char_key(c, 0);
  return InputEvent::key_down();  // a key that types nothing
}

}  // namespace

void key_events(const KeyRecord& r, std::vector<InputEvent>& out) {
  if (!r.down) {
    // Alt+numpad digits: the character comes as Alt is let go.
    if (r.vk == vk::kMenu && r.ch >= 32)
      if (auto k = keyform::char_key(r.ch, 0)) out.push_back(*k);
    return;
  }
  const auto k = key_of(r);
  if (!k) return;
  const int n = r.repeat < 1 ? 1 : r.repeat;
  for (int i = 0; i < n; ++i) out.push_back(*k);
}

}  // namespace kalip::windows
