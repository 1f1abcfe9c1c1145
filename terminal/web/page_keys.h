// The keys of the browser page's key events, through the PC key table the
// terminal's key decoder and the Windows console's key records use. Plain
// data in and out, so that the mapping is tested on any machine.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "terminal/model/keys.h"

namespace kalip::web {

// The fields of a key-down event that say which key it is.
struct PageKey {
  std::string_view key;   // KeyboardEvent.key: "a", "İ", "ArrowUp", "Shift"
  std::string_view code;  // KeyboardEvent.code: the place on the keyboard, "KeyA"
  bool shift = false, ctrl = false, alt = false, meta = false;
  bool altgraph = false;  // AltGr held: the character is the layout's
  bool repeat = false;    // held down
};

// The program's event for a key-down: a key, a key-down event for a key
// that types nothing (Shift, Ctrl or Alt alone, the lock keys), or nothing
// (a dead key, an input method's key, a modifier held down).
std::optional<InputEvent> page_key(const PageKey& k);

// Appends the keys of text that comes as text (a paste, what an input
// method composed): each character as typed, a line end (CR LF, CR or LF)
// as Enter and a tab as Tab; other control characters give nothing.
void text_keys(std::string_view utf8, std::vector<InputEvent>& out);

}  // namespace kalip::web
