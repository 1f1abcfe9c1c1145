#include "terminal/web/page_keys.h"

#include <cstdint>

#include "terminal/model/cp857.h"
#include "terminal/model/pc_keys.h"

namespace kalip::web {

namespace {

using pc::NamedKey;

struct Named {
  std::string_view key;
  NamedKey named;
};
// KeyboardEvent.key of the keys that have a name and no character. The
// keypad's keys with Num Lock off come with the names of the editing pad's;
// its 5 is "Clear". Ctrl+Break comes as "Cancel" on some systems.
constexpr Named kNamed[] = {
    {"ArrowUp", NamedKey::Up},       {"ArrowDown", NamedKey::Down},
    {"ArrowLeft", NamedKey::Left},   {"ArrowRight", NamedKey::Right},
    {"Home", NamedKey::Home},        {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},    {"Delete", NamedKey::Delete},
    {"F1", NamedKey::F1},            {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},            {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},            {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},            {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},            {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},          {"F12", NamedKey::F12},
    {"Clear", NamedKey::Begin},      {"Enter", NamedKey::Enter},
    {"Tab", NamedKey::Tab},          {"Backspace", NamedKey::Backspace},
    {"Escape", NamedKey::Esc},       {"Pause", NamedKey::Pause},
    {"Cancel", NamedKey::Pause},
};

// Keys that never give anything when held down: the modifiers and locks.
constexpr std::string_view kModifierKeys[] = {
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper",
    "CapsLock", "NumLock", "ScrollLock", "Fn", "FnLock", "Symbol", "SymbolLock",
};

// Keys whose character an input method or the next key still has to make.
constexpr std::string_view kComposing[] = {"Dead", "Process", "Unidentified", "Compose"};

template <class T, std::size_t N>
bool among(const T (&list)[N], std::string_view s) {
  for (const T& e : list)
    if (e == s) return true;
  return false;
}

// The one character `s` holds, or 0 when it holds none or more than one.
char32_t only_char(std::string_view s) {
  if (s.empty()) return 0;
  char32_t c = 0;
  const int n = cp857::decode_utf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), c);
  return n > 0 && static_cast<std::size_t>(n) == s.size() ? c : 0;
}

bool ascii_letter_or_digit(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The letter or digit printed on a letter or digit key ("KeyQ", "Digit2"),
// or the US character of the bracket keys; 0 for others.
char32_t key_cap(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char32_t>(code[3] | 0x20);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return static_cast<char32_t>(code[5]);
  if (code == "BracketLeft") return '[';
  if (code == "Backslash") return '\\';
  if (code == "BracketRight") return ']';
  return 0;
}

}  // namespace

std::optional<InputEvent> page_key(const PageKey& k) {
  pc::Modifiers mods;
  mods.shift = k.shift;
  mods.ctrl = k.ctrl && !k.altgraph;
  mods.alt = k.alt && !k.altgraph;
  mods.other = k.meta;

  if (among(kComposing, k.key)) return std::nullopt;
  if (among(kModifierKeys, k.key)) {
    if (k.repeat) return std::nullopt;
    return InputEvent::key_down();
  }
  // Pause by its place too: with Ctrl some systems name it otherwise.
  if (k.code == "Pause") return pc::pc_key(NamedKey::Pause, mods);
  for (const Named& n : kNamed)
    if (n.key == k.key) return pc::pc_key(n.named, mods);

  const char32_t c = only_char(k.key);
  if (c == 0) return InputEvent::key_down();  // a named key the PC lacks: types nothing
  // AltGr (also as Ctrl and Alt together): the layout's character.
  if (k.altgraph || (mods.ctrl && mods.alt && !ascii_letter_or_digit(c)))
    return pc::char_key(c, {.other = mods.other});
  if (mods.ctrl || mods.alt) {
    pc::Modifiers held = mods;
    held.shift = false;
    // The key counts, not what the layout makes of it: Ctrl+C is 3 and
    // Alt+Q the scan code of Q on any layout, also where the key types ı.
    if (ascii_letter_or_digit(c)) return pc::char_key(c, held);
    if (const char32_t cap = key_cap(k.code)) return pc::char_key(cap, held);
    return pc::char_key(c, held);
  }
  return pc::char_key(c, mods);
}

void text_keys(std::string_view utf8, std::vector<InputEvent>& out) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::size_t n = utf8.size();
  while (n > 0) {
    char32_t c = 0;
    int len = cp857::decode_utf8(p, n, c);
    if (len <= 0) {
      // A broken character: refused, as a key the code page lacks.
      out.push_back(InputEvent::of(Key::ext(scan::kUnknown)));
      len = 1;
    } else if (c == '\r' || c == '\n') {
      out.push_back(pc::pc_key(NamedKey::Enter, {}));
      if (c == '\r' && n > 1 && p[1] == '\n') ++len;
    } else if (c == '\t') {
      out.push_back(pc::pc_key(NamedKey::Tab, {}));
    } else if (auto key = pc::char_key(c, {})) {
      out.push_back(*key);
    }
    p += len;
    n -= static_cast<std::size_t>(len);
  }
}

}  // namespace kalip::web
