// What the terminal type (TERM) says the terminal can do, from the
// terminfo database, before anything is sent to it.
#pragma once

#include <string>
#include <string_view>

namespace kalip::posix {

// False when the type's description says the terminal cannot move its
// cursor ("dumb", a printing terminal, an editor's shell buffer). A type
// with no description, or no TERM at all, is taken to understand the
// common sequences the renderer writes.
bool positions_cursor(std::string_view term);

// The line for standard error when it cannot.
std::string cannot_position_message(std::string_view term);

}  // namespace kalip::posix
