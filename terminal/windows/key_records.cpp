#include "terminal/windows/key_records.h"

#include <optional>

#include "terminal/model/pc_keys.h"

namespace kalip::windows {

namespace {

using pc::NamedKey;

// The named key of a virtual-key code.
std::optional<NamedKey> named_of(std::uint16_t code) {
  switch (code) {
    case vk::kUp: return NamedKey::Up;
    case vk::kDown: return NamedKey::Down;
    case vk::kLeft: return NamedKey::Left;
    case vk::kRight: return NamedKey::Right;
    case vk::kHome: return NamedKey::Home;
    case vk::kEnd: return NamedKey::End;
    case vk::kPrior: return NamedKey::PageUp;
    case vk::kNext: return NamedKey::PageDown;
    case vk::kInsert: return NamedKey::Insert;
    case vk::kDelete: return NamedKey::Delete;
    case vk::kClear: return NamedKey::Begin;
    case vk::kTab: return NamedKey::Tab;
    case vk::kReturn: return NamedKey::Enter;
    case vk::kBack: return NamedKey::Backspace;
    case vk::kEscape: return NamedKey::Esc;
    case vk::kPause: return NamedKey::Pause;
    default:
      if (code >= vk::kF1 && code <= vk::kF12)
        return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (code - vk::kF1));
      return std::nullopt;
  }
}

bool is_letter_key(std::uint16_t code) { return code >= 'A' && code <= 'Z'; }
bool is_digit_key(std::uint16_t code) { return code >= '0' && code <= '9'; }

std::optional<InputEvent> key_of(const KeyRecord& r) {
  pc::Modifiers mods;
  mods.shift = r.state & state::kShift;
  mods.ctrl = r.state & (state::kLeftCtrl | state::kRightCtrl);
  mods.alt = r.state & (state::kLeftAlt | state::kRightAlt);

  // Ctrl+Break comes to the control handler; its record would be a second one.
  if (r.vk == vk::kCancel) return std::nullopt;
  if (auto named = named_of(r.vk)) return pc::pc_key(*named, mods);

  const char32_t c = r.ch;
  // AltGr is Ctrl and Alt together: what it types is the character.
  if (mods.ctrl && mods.alt && c >= 32) return pc::char_key(c, {});
  if (mods.ctrl || mods.alt) {
    pc::Modifiers held = mods;
    held.shift = false;
    // The key counts, not what the layout makes of it with Ctrl: Ctrl+C
    // is 3 and Alt+Q the scan code of Q on any layout.
    if (is_letter_key(r.vk) || is_digit_key(r.vk))
      return pc::char_key(static_cast<char32_t>(is_letter_key(r.vk) ? r.vk | 0x20 : r.vk), held);
    // Ctrl+[, \, ], ^ and _ wherever the layout puts them: the console
    // gives their codes.
    if (mods.ctrl && !mods.alt && c >= 27 && c < 32) return InputEvent::of(Key::ch(static_cast<std::uint8_t>(c)));
    if (c >= 32) return pc::char_key(c, held);
  }
  // A surrogate: no code page 857 character is outside the first plane.
  if (c >= 0xD800 && c < 0xE000)
    return c < 0xDC00 ? std::optional(InputEvent::of(Key::ext(scan::kUnknown))) : std::nullopt;
  if (c >= 32) return pc::char_key(c, {});
  return InputEvent::key_down();  // a key that types nothing
}

}  // namespace

void key_events(const KeyRecord& r, std::vector<InputEvent>& out) {
  if (!r.down) {
    // Alt+numpad digits: the character comes as Alt is let go.
    if (r.vk == vk::kMenu && r.ch >= 32)
      if (auto k = pc::char_key(r.ch, {})) out.push_back(*k);
    return;
  }
  const auto k = key_of(r);
  if (!k) return;
  const int n = r.repeat < 1 ? 1 : r.repeat;
  for (int i = 0; i < n; ++i) out.push_back(*k);
}

}  // namespace kalip::windows
