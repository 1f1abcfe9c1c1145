/*
 * Turns a key and the modifiers held with it into a single InputEvent, keeping no state between
 * calls. Named keys go through pc_key: those with their own form for each modifier are looked up
 * by editing_key, and the rest are worked out from their position in the enum. Characters go
 * through char_key, which tests the modifiers first and reaches the code page only when neither
 * Ctrl nor Alt is held. Both refuse a combination by returning kUnknownKey.
 */
#include "terminal/model/pc_keys.h"

#include "terminal/model/cp857.h"

namespace kalip::pc {
namespace {

constexpr InputEvent ext(std::uint8_t s) { return InputEvent::of(Key::ext(s)); }
constexpr InputEvent ch(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
constexpr InputEvent kUnknownKey = ext(scan::kUnknown);

// The editing pad's scan codes, plain, with Ctrl and with Alt, in the order
// of the named keys.
constexpr std::uint8_t kNavPlain[10] = {scan::kUp,     scan::kDown,
                                        scan::kLeft,   scan::kRight,
                                        scan::kHome,   scan::kEnd,
                                        scan::kPageUp, scan::kPageDown,
                                        scan::kInsert, scan::kDelete};
constexpr std::uint8_t kNavCtrl[10] = {
    scan::kCtrlUp,     scan::kCtrlDown,     scan::kCtrlLeft,
    scan::kCtrlRight,  scan::kCtrlHome,     scan::kCtrlEnd,
    scan::kCtrlPageUp, scan::kCtrlPageDown, scan::kCtrlInsert,
    scan::kCtrlDelete};
constexpr std::uint8_t kNavAlt[10] = {
    scan::kAltUp,     scan::kAltDown,     scan::kAltLeft,   scan::kAltRight,
    scan::kAltHome,   scan::kAltEnd,      scan::kAltPageUp, scan::kAltPageDown,
    scan::kAltInsert, scan::kAltDelete};

// Enter, Tab, Backspace and Esc with the modifiers a PC keyboard tells
// apart on them.
struct EditingKey {
  // The tables below fill these by position, so the order must stay. Shift has no slot together
  // with Ctrl or Alt.
  InputEvent plain, shift, ctrl, alt, ctrl_alt;
};
constexpr EditingKey kEnterKey{ch(13), ch(13), ch(10), ext(scan::kAltEnter),
                               ext(scan::kAltEnter)};
constexpr EditingKey kTabKey{ch(9), ext(scan::kShiftTab), kUnknownKey, ext(scan::kAltTab),
                             kUnknownKey};
// Ctrl+Backspace gives 127 on a PC keyboard.
constexpr EditingKey kBackspaceKey{ch(8), ch(8), ch(127), ext(scan::kAltBackspace),
                                   ext(scan::kAltBackspace)};
constexpr EditingKey kEscKey{ch(kEsc), ch(kEsc), ch(kEsc), ext(scan::kAltEsc), ext(scan::kAltEsc)};

// The order of the tests is the precedence: Shift counts only when it is alone, so
// Shift+Ctrl+Enter gives 10 just as Ctrl+Enter does.
InputEvent editing_key(const EditingKey& k, const Modifiers& m) {
  if (m.other) return kUnknownKey;
  if (m.ctrl && m.alt) return k.ctrl_alt;
  if (m.alt) return k.alt;
  if (m.ctrl) return k.ctrl;
  return m.shift ? k.shift : k.plain;
}

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

InputEvent pc_key(NamedKey key, Modifiers m) {
  switch (key) {
    // Begin and Pause are answered before the test of `other` below, so they still end a timed
    // wait with Super held.
    case NamedKey::Begin: return InputEvent::key_down();  // gives nothing
    case NamedKey::Enter: return editing_key(kEnterKey, m);
    case NamedKey::Tab: return editing_key(kTabKey, m);
    case NamedKey::Backspace: return editing_key(kBackspaceKey, m);
    case NamedKey::Esc: return editing_key(kEscKey, m);
    case NamedKey::Pause: return m.ctrl ? ext(scan::kCtrlBreak) : InputEvent::key_down();
    default: break;
  }
  if (m.other) return kUnknownKey;
  // The enum value is used as an index: Up is 0 and Delete is 9, matching the three tables of ten.
  // Moving or inserting a name before F1 would shift every lookup.
  const int k = static_cast<int>(key);
  if (key < NamedKey::F1) {
    // A PC keyboard ignores Shift on these keys.
    if (m.ctrl && m.alt) return kUnknownKey;
    if (m.ctrl) return ext(kNavCtrl[k]);
    if (m.alt) return ext(kNavAlt[k]);
    return ext(kNavPlain[k]);
  }
  if (key <= NamedKey::F12) {
    const int f = k - static_cast<int>(NamedKey::F1);  // 0..11
    // At most one modifier gets past this, so the order of the choices below does not matter.
    if (int{m.shift} + int{m.ctrl} + int{m.alt} > 1) return kUnknownKey;
    // F11 and F12 come after the others, in pairs: 133 134, 135 136 ...
    if (f >= 10) {
      // Ctrl+F12 has f = 11, so it is one past the Ctrl+F11 code: 137 + 1 = 138.
      const std::uint8_t base = m.alt     ? scan::kAltF11
                                : m.ctrl  ? scan::kCtrlF11
                                : m.shift ? scan::kShiftF11
                                          : scan::kF11;
      return ext(static_cast<std::uint8_t>(base + (f - 10)));
    }
    // F1 to F10 have consecutive codes within each modifier's group: Alt+F5 has f = 4 and gives
    // 104 + 4 = 108.
    const std::uint8_t base = m.alt     ? scan::kAltF1
                              : m.ctrl  ? scan::kCtrlF1
                              : m.shift ? scan::kShiftF1
                                        : scan::kF1;
    return ext(static_cast<std::uint8_t>(base + f));
  }
  // Shift+Tab
  if (m.ctrl || m.alt) return kUnknownKey;
  return ext(scan::kShiftTab);
}

std::optional<InputEvent> char_key(char32_t c, Modifiers m) {
  if (m.other) return kUnknownKey;
  if (m.ctrl && m.alt) return kUnknownKey;
  if (m.alt) {
    // Either case of a letter is taken here, and the cast to char loses nothing because the letter
    // is ASCII.
    if (is_ascii_letter(c)) return ext(scan::alt_letter(static_cast<char>(c)));
    if (c >= '1' && c <= '9') return ext(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')));
    // 0 is the tenth key of the digit row, after 9, so it is 120 + 9 = 129 and not one before
    // Alt+1.
    if (c == '0') return ext(static_cast<std::uint8_t>(scan::kAlt1 + 9));
    if (c == '-') return ext(scan::kAltMinus);
    if (c == '=') return ext(scan::kAltEquals);
    return ext(scan::kAltOther);
  }
  if (m.ctrl) {
    // The low five bits are the same for both cases: 'a' is 0x61 and gives 1, 'Z' is 0x5A and
    // gives 26.
    if (is_ascii_letter(c)) return ch(static_cast<std::uint8_t>(c & 0x1Fu));
    switch (c) {
      case ' ': case '@': case '2': return ext(3);  // the NUL character key
      case '[': return ch(27);
      case '\\': return ch(28);
      case ']': return ch(29);
      case '^': case '6': return ch(30);
      case '_': case '-': return ch(31);
      default: return kUnknownKey;
    }
  }
  // Stands after the Ctrl branch, so control codes made from Ctrl+letter are not affected, only
  // control characters that arrive as text.
  if (c < 32 || (c >= 127 && c < 160)) return std::nullopt;
  if (c < 127) return ch(static_cast<std::uint8_t>(c));
  // A negative result means that the code page lacks the character: the euro sign ends as
  // kUnknownKey, while ş gives 0x9F.
  const int code = cp857::from_unicode(c);
  if (code < 0) return kUnknownKey;
  return ch(static_cast<std::uint8_t>(code));
}

}  // namespace kalip::pc
