#include "terminal/decoder/key_table.h"

#include <array>

namespace kalip::keytable {
namespace {

using enum Intro;
using enum Gives;

constexpr long kNone = 0;  // no number, or the default 1
constexpr std::uint8_t kNo = 0;

// clang-format off
constexpr std::array kRows = {
    // The cursor keys and the editing pad's letter forms: CSI A, and
    // xterm's CSI 1;5A with modifiers.
    Row{Csi, 'A', kNone, 1, Named, kNavUp},
    Row{Csi, 'B', kNone, 1, Named, kNavDown},
    Row{Csi, 'C', kNone, 1, Named, kNavRight},
    Row{Csi, 'D', kNone, 1, Named, kNavLeft},
    Row{Csi, 'H', kNone, 1, Named, kNavHome},
    Row{Csi, 'F', kNone, 1, Named, kNavEnd},
    Row{Csi, 'E', kNone, 1, Named, kBegin},
    Row{Csi, 'Z', kNone, 1, Named, kBackTab},
    // F1..F4 with modifiers, xterm's CSI 1;2P.
    Row{Csi, 'P', kNone, 1, Named, kFn1},
    Row{Csi, 'Q', kNone, 1, Named, kFn1 + 1},
    Row{Csi, 'S', kNone, 1, Named, kFn1 + 3},
    // CSI 1;m R is F3 with modifiers, and also a cursor report of row 1 and
    // column m. The program asks for no cursor position, so it is taken as
    // the key; other rows, and column 1 (never a key), are cursor reports.
    Row{Csi, 'R', 1, 1, Named, kFn1 + 2, kNo, true},
    // rxvt: Shift with an arrow key, CSI a .. CSI d.
    Row{Csi, 'a', kNone, kNone, Named, kNavUp, kShift},
    Row{Csi, 'b', kNone, kNone, Named, kNavDown, kShift},
    Row{Csi, 'c', kNone, kNone, Named, kNavRight, kShift},
    Row{Csi, 'd', kNone, kNone, Named, kNavLeft, kShift},
    // The numbered forms: CSI 2~, CSI 15;5~. Home and End come as 1 and 4
    // from VT terminals, as 7 and 8 from rxvt.
    Row{Csi, '~', 1, 1, Named, kNavHome},
    Row{Csi, '~', 7, 7, Named, kNavHome},
    Row{Csi, '~', 2, 2, Named, kNavInsert},
    Row{Csi, '~', 3, 3, Named, kNavDelete},
    Row{Csi, '~', 4, 4, Named, kNavEnd},
    Row{Csi, '~', 8, 8, Named, kNavEnd},
    Row{Csi, '~', 5, 5, Named, kNavPageUp},
    Row{Csi, '~', 6, 6, Named, kNavPageDown},
    Row{Csi, '~', 11, 15, Run, kFn1},       // F1..F5
    Row{Csi, '~', 17, 21, Run, kFn1 + 5},   // F6..F10
    Row{Csi, '~', 23, 24, Run, kFn1 + 10},  // F11, F12
    // F13..F20 of a VT220, which rxvt sends for Shift+F3..F10.
    Row{Csi, '~', 25, 26, Run, kFn1 + 2, kShift},
    Row{Csi, '~', 28, 29, Run, kFn1 + 4, kShift},
    Row{Csi, '~', 31, 34, Run, kFn1 + 6, kShift},

    // The keyboard protocol's CSI code u, for the keys that are no text.
    Row{Csi, 'u', code::kEnter, code::kEnter, Enter},
    Row{Csi, 'u', code::kKeypadEnter, code::kKeypadEnter, Enter},
    Row{Csi, 'u', code::kTab, code::kTab, Tab},
    Row{Csi, 'u', code::kCtrlH, code::kCtrlH, Backspace},
    Row{Csi, 'u', code::kBackspace, code::kBackspace, Backspace},
    Row{Csi, 'u', code::kEscape, code::kEscape, Esc},
    Row{Csi, 'u', code::kCapsLock, code::kPrintScreen, KeyDown},
    Row{Csi, 'u', code::kPause, code::kPause, Pause},
    Row{Csi, 'u', code::kMenu, code::kMenu, KeyDown},
    Row{Csi, 'u', code::kKeypad0 + 0, code::kKeypad0 + 0, Pad, '0'},
    Row{Csi, 'u', code::kKeypad0 + 1, code::kKeypad0 + 1, Pad, '1'},
    Row{Csi, 'u', code::kKeypad0 + 2, code::kKeypad0 + 2, Pad, '2'},
    Row{Csi, 'u', code::kKeypad0 + 3, code::kKeypad0 + 3, Pad, '3'},
    Row{Csi, 'u', code::kKeypad0 + 4, code::kKeypad0 + 4, Pad, '4'},
    Row{Csi, 'u', code::kKeypad0 + 5, code::kKeypad0 + 5, Pad, '5'},
    Row{Csi, 'u', code::kKeypad0 + 6, code::kKeypad0 + 6, Pad, '6'},
    Row{Csi, 'u', code::kKeypad0 + 7, code::kKeypad0 + 7, Pad, '7'},
    Row{Csi, 'u', code::kKeypad0 + 8, code::kKeypad0 + 8, Pad, '8'},
    Row{Csi, 'u', code::kKeypad0 + 9, code::kKeypad0 + 9, Pad, '9'},
    Row{Csi, 'u', code::kKeypadDecimal, code::kKeypadDecimal, Pad, '.'},
    Row{Csi, 'u', code::kKeypadDivide, code::kKeypadDivide, Pad, '/'},
    Row{Csi, 'u', code::kKeypadMultiply, code::kKeypadMultiply, Pad, '*'},
    Row{Csi, 'u', code::kKeypadSubtract, code::kKeypadSubtract, Pad, '-'},
    Row{Csi, 'u', code::kKeypadAdd, code::kKeypadAdd, Pad, '+'},
    Row{Csi, 'u', code::kKeypadEqual, code::kKeypadEqual, Pad, '='},
    Row{Csi, 'u', code::kKeypadSeparator, code::kKeypadSeparator, Pad, ','},
    Row{Csi, 'u', code::kKeypadLeft, code::kKeypadLeft, Named, kNavLeft},
    Row{Csi, 'u', code::kKeypadRight, code::kKeypadRight, Named, kNavRight},
    Row{Csi, 'u', code::kKeypadUp, code::kKeypadUp, Named, kNavUp},
    Row{Csi, 'u', code::kKeypadDown, code::kKeypadDown, Named, kNavDown},
    Row{Csi, 'u', code::kKeypadPageUp, code::kKeypadPageUp, Named, kNavPageUp},
    Row{Csi, 'u', code::kKeypadPageDown, code::kKeypadPageDown, Named, kNavPageDown},
    Row{Csi, 'u', code::kKeypadHome, code::kKeypadHome, Named, kNavHome},
    Row{Csi, 'u', code::kKeypadEnd, code::kKeypadEnd, Named, kNavEnd},
    Row{Csi, 'u', code::kKeypadInsert, code::kKeypadInsert, Named, kNavInsert},
    Row{Csi, 'u', code::kKeypadDelete, code::kKeypadDelete, Named, kNavDelete},
    Row{Csi, 'u', code::kKeypadBegin, code::kKeypadBegin, Named, kBegin},
    Row{Csi, 'u', code::kLeftShift, code::kIsoLevel5Shift, KeyDown},  // modifiers alone
    // Media keys, F13 and up, and the rest of the block: nothing to type.
    Row{Csi, 'u', code::kFunctionalFirst, code::kFunctionalLast, KeyDown},

    // The Linux console's F1..F5: CSI [ A .. CSI [ E.
    Row{Linux, 'A', kNone, kAny, Named, kFn1},
    Row{Linux, 'B', kNone, kAny, Named, kFn1 + 1},
    Row{Linux, 'C', kNone, kAny, Named, kFn1 + 2},
    Row{Linux, 'D', kNone, kAny, Named, kFn1 + 3},
    Row{Linux, 'E', kNone, kAny, Named, kFn1 + 4},

    // SS3 forms, the cursor keys in application mode and F1..F4; older
    // xterm and konsole put the modifiers in as digits (ESC O 5 A).
    Row{Ss3, 'A', kNone, kAny, Named, kNavUp},
    Row{Ss3, 'B', kNone, kAny, Named, kNavDown},
    Row{Ss3, 'C', kNone, kAny, Named, kNavRight},
    Row{Ss3, 'D', kNone, kAny, Named, kNavLeft},
    Row{Ss3, 'H', kNone, kAny, Named, kNavHome},
    Row{Ss3, 'F', kNone, kAny, Named, kNavEnd},
    Row{Ss3, 'E', kNone, kAny, Named, kBegin},
    Row{Ss3, 'P', kNone, kAny, Named, kFn1},
    Row{Ss3, 'Q', kNone, kAny, Named, kFn1 + 1},
    Row{Ss3, 'R', kNone, kAny, Named, kFn1 + 2},
    Row{Ss3, 'S', kNone, kAny, Named, kFn1 + 3},
    // rxvt: Ctrl with an arrow key, ESC O a .. ESC O d.
    Row{Ss3, 'a', kNone, kAny, Named, kNavUp, kCtrl},
    Row{Ss3, 'b', kNone, kAny, Named, kNavDown, kCtrl},
    Row{Ss3, 'c', kNone, kAny, Named, kNavRight, kCtrl},
    Row{Ss3, 'd', kNone, kAny, Named, kNavLeft, kCtrl},
    // The numeric keypad in application mode.
    Row{Ss3, 'M', kNone, kAny, Enter},
    Row{Ss3, 'I', kNone, kAny, Tab},
    Row{Ss3, 'X', kNone, kAny, Pad, '='},
    Row{Ss3, 'j', kNone, kAny, Pad, '*'},
    Row{Ss3, 'k', kNone, kAny, Pad, '+'},
    Row{Ss3, 'l', kNone, kAny, Pad, ','},
    Row{Ss3, 'm', kNone, kAny, Pad, '-'},
    Row{Ss3, 'n', kNone, kAny, Pad, '.'},
    Row{Ss3, 'o', kNone, kAny, Pad, '/'},
    Row{Ss3, 'p', kNone, kAny, Pad, '0'},
    Row{Ss3, 'q', kNone, kAny, Pad, '1'},
    Row{Ss3, 'r', kNone, kAny, Pad, '2'},
    Row{Ss3, 's', kNone, kAny, Pad, '3'},
    Row{Ss3, 't', kNone, kAny, Pad, '4'},
    Row{Ss3, 'u', kNone, kAny, Pad, '5'},
    Row{Ss3, 'v', kNone, kAny, Pad, '6'},
    Row{Ss3, 'w', kNone, kAny, Pad, '7'},
    Row{Ss3, 'x', kNone, kAny, Pad, '8'},
    Row{Ss3, 'y', kNone, kAny, Pad, '9'},
};
// clang-format on

struct Alias {
  char final;
  std::uint8_t mods;
};
constexpr std::array kAliases = {Alias{'^', kCtrl}, Alias{'@', kCtrl | kShift}, Alias{'$', kShift}};

}  // namespace

bool numbered_alias(char& final, std::uint8_t& mods) {
  for (const Alias& a : kAliases) {
    if (a.final != final) continue;
    final = '~';
    mods |= a.mods;
    return true;
  }
  return false;
}

const Row* find(Intro intro, char final, long number) {
  for (const Row& r : kRows)
    if (r.intro == intro && r.final == final && number >= r.first && number <= r.last) return &r;
  return nullptr;
}

}  // namespace kalip::keytable
