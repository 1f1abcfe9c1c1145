// The page's key events against the keys a PC keyboard gives, on a US and
// on the two Turkish layouts (the Q and the F keyboard), with AltGr, dead
// keys and an input method's text.
#include "terminal/web/page_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kalip::web {
namespace {

constexpr InputEvent ext(std::uint8_t s) { return InputEvent::of(Key::ext(s)); }
constexpr InputEvent ch(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
constexpr InputEvent kDown = InputEvent::key_down();
constexpr InputEvent kRefused = ext(255);
constexpr std::optional<InputEvent> kNothing = std::nullopt;

struct Mods {
  bool shift = false, ctrl = false, alt = false, meta = false, altgraph = false, repeat = false;
};
constexpr Mods kPlain{};
constexpr Mods kShift{.shift = true};
constexpr Mods kCtrl{.ctrl = true};
constexpr Mods kAlt{.alt = true};
constexpr Mods kShiftCtrl{.shift = true, .ctrl = true};
// AltGr as Windows reports it (Ctrl and Alt too) and as X11 does (alone).
constexpr Mods kAltGrWindows{.ctrl = true, .alt = true, .altgraph = true};
constexpr Mods kAltGrX11{.altgraph = true};
constexpr Mods kCtrlAlt{.ctrl = true, .alt = true};
constexpr Mods kMeta{.meta = true};
constexpr Mods kHeld{.repeat = true};

struct Case {
  const char* what;
  const char* key;
  const char* code;
  Mods mods;
  std::optional<InputEvent> want;
};

std::string show(const std::optional<InputEvent>& e) {
  if (!e) return "nothing";
  if (e->kind == InputEvent::Kind::KeyDown) return "key-down";
  return (e->key.extended ? "ext " : "ch ") + std::to_string(e->key.code);
}

TEST(PageKeys, KeyEvents) {
  const Case cases[] = {
      // Named keys, through the PC table with their modifiers.
      {"up", "ArrowUp", "ArrowUp", kPlain, ext(72)},
      {"ctrl left", "ArrowLeft", "ArrowLeft", kCtrl, ext(115)},
      {"alt end", "End", "End", kAlt, ext(159)},
      {"keypad 8, num lock off", "ArrowUp", "Numpad8", kPlain, ext(72)},
      {"keypad 8, num lock on", "8", "Numpad8", kPlain, ch('8')},
      {"keypad 5, num lock off", "Clear", "Numpad5", kPlain, kDown},
      {"keypad enter", "Enter", "NumpadEnter", kPlain, ch(13)},
      {"ctrl enter", "Enter", "Enter", kCtrl, ch(10)},
      {"shift tab", "Tab", "Tab", kShift, ext(15)},
      {"esc", "Escape", "Escape", kPlain, ch(27)},
      {"backspace", "Backspace", "Backspace", kPlain, ch(8)},
      {"insert", "Insert", "Insert", kPlain, ext(82)},
      {"delete", "Delete", "Delete", kPlain, ext(83)},
      {"f1", "F1", "F1", kPlain, ext(59)},
      {"shift f12", "F12", "F12", kShift, ext(136)},
      {"pause", "Pause", "Pause", kPlain, kDown},
      {"ctrl break, named cancel", "Cancel", "Pause", kCtrl, ext(0)},
      {"ctrl break, named pause", "Pause", "Pause", kCtrl, ext(0)},
      // Keys that type nothing end a timed wait; held down they say nothing more.
      {"shift alone", "Shift", "ShiftLeft", kShift, kDown},
      {"ctrl alone", "Control", "ControlRight", kCtrl, kDown},
      {"alt alone", "Alt", "AltLeft", kAlt, kDown},
      {"altgr alone", "AltGraph", "AltRight", kAltGrX11, kDown},
      {"caps lock", "CapsLock", "CapsLock", kPlain, kDown},
      {"shift held", "Shift", "ShiftLeft", kHeld, kNothing},
      {"menu key", "ContextMenu", "ContextMenu", kPlain, kDown},
      // Characters, as the layout types them.
      {"digit", "7", "Digit7", kPlain, ch('7')},
      {"shifted letter", "A", "KeyA", kShift, ch('A')},
      {"ctrl c", "c", "KeyC", kCtrl, ch(3)},
      {"ctrl shift c", "C", "KeyC", kShiftCtrl, ch(3)},
      {"ctrl 2", "2", "Digit2", kCtrl, ext(3)},
      {"ctrl [", "[", "BracketLeft", kCtrl, ch(27)},
      {"alt x", "x", "KeyX", kAlt, ext(45)},
      {"alt 1", "1", "Digit1", kAlt, ext(120)},
      {"ctrl alt a", "a", "KeyA", kCtrlAlt, kRefused},
      {"super a", "a", "KeyA", kMeta, kRefused},
      {"euro", "€", "KeyE", kAltGrWindows, kRefused},
      {"emoji", "😀", "", kPlain, kRefused},
      // Turkish Q: ı on the I key, i beside L, ğ ü ş ö ç where US has punctuation.
      {"Q: ı", "ı", "KeyI", kPlain, ch(141)},
      {"Q: I", "I", "KeyI", kShift, ch('I')},
      {"Q: i", "i", "Quote", kPlain, ch('i')},
      {"Q: İ", "İ", "Quote", kShift, ch(152)},
      {"Q: ğ", "ğ", "BracketLeft", kPlain, ch(167)},
      {"Q: Ş", "Ş", "Semicolon", kShift, ch(158)},
      {"Q: ç", "ç", "Period", kPlain, ch(135)},
      {"Q: ctrl on ı is ctrl i", "ı", "KeyI", kCtrl, ch(9)},
      {"Q: alt on ı is alt i", "ı", "KeyI", kAlt, ext(23)},
      {"Q: ctrl on ğ is ctrl [", "ğ", "BracketLeft", kCtrl, ch(27)},
      {"Q: altgr q is @ (Windows)", "@", "KeyQ", kAltGrWindows, ch('@')},
      {"Q: altgr q is @ (X11)", "@", "KeyQ", kAltGrX11, ch('@')},
      {"Q: altgr 8 is [", "[", "Digit8", kAltGrWindows, ch('[')},
      // Turkish F: the letters are elsewhere; Ctrl and Alt go by the letter typed.
      {"F: f on the Q key", "f", "KeyQ", kPlain, ch('f')},
      {"F: ğ on the E key", "ğ", "KeyE", kPlain, ch(167)},
      {"F: İ", "İ", "KeyS", kShift, ch(152)},
      {"F: ctrl c is on the V key", "c", "KeyV", kCtrl, ch(3)},
      {"F: alt u is on the A key", "u", "KeyA", kAlt, ext(22)},
      // A dead key gives nothing; the next key brings the composed letter.
      {"dead circumflex", "Dead", "Equal", kShift, kNothing},
      {"â after it", "â", "KeyA", kPlain, ch(131)},
      // An input method's keys: its text comes when it is composed.
      {"input method", "Process", "KeyS", kPlain, kNothing},
      {"phone keyboard", "Unidentified", "", kPlain, kNothing},
  };
  for (const Case& c : cases) {
    const PageKey k{c.key, c.code, c.mods.shift, c.mods.ctrl, c.mods.alt, c.mods.meta,
                    c.mods.altgraph, c.mods.repeat};
    EXPECT_EQ(show(page_key(k)), show(c.want)) << c.what;
  }
}

TEST(PageKeys, TextAsTypedKeys) {
  struct TextCase {
    const char* what;
    const char* text;
    std::vector<InputEvent> want;
  };
  const TextCase cases[] = {
      {"a number", "12.5", {ch('1'), ch('2'), ch('.'), ch('5')}},
      {"composed Turkish", "şİğ", {ch(159), ch(152), ch(167)}},
      {"line ends as Enter", "1\r\n2\n3\r", {ch('1'), ch(13), ch('2'), ch(13), ch('3'), ch(13)}},
      {"tab", "1\t2", {ch('1'), ch(9), ch('2')}},
      {"other controls dropped", "1\x1b[A\x7f" "2", {ch('1'), ch('['), ch('A'), ch('2')}},
      {"lacking and broken characters refused", "€\xff", {kRefused, kRefused}},
  };
  for (const TextCase& c : cases) {
    std::vector<InputEvent> out;
    text_keys(c.text, out);
    std::string got, want;
    for (const auto& e : out) got += show(e) + "; ";
    for (const auto& e : c.want) want += show(e) + "; ";
    EXPECT_EQ(got, want) << c.what;
  }
}

}  // namespace
}  // namespace kalip::web
