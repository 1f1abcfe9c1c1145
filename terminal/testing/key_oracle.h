// What the key decoder may give for some input, worked out independently of
// the decoder: shared by its tests and its fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

namespace kalip::testing {

// The character keys the input can give: a byte itself, 8 for DEL, a
// keypad character after ESC O or its 8-bit form (10 for Ctrl with its
// Enter), the code page 857 code of a UTF-8 character in the input; with the keyboard protocol
// also what its decimal numbers name (that character, its capital, its Ctrl
// code, a keypad character, the codes of Enter, Tab, Backspace and Esc with
// their Ctrl forms). With `whole_strings`, nothing inside a terminal string
// (OSC, DCS, SOS, PM, APC) counts; that holds unless the input may pause
// longer than the Esc timeout after an ESC, which then is the Esc key and
// what follows typed text.
std::set<int> allowed_characters(const std::uint8_t* in, std::size_t size, bool protocol,
                                 bool whole_strings);

}  // namespace kalip::testing
