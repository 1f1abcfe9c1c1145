// The numeric line input: prints a prompt, lets the user type and edit one
// line, and stores the number read from it.
#pragma once

#include <string_view>

namespace kalip {
class Console;
}  // namespace kalip

namespace kalip::shell {

// `prompt` is code page 857 text. Without `plain` the prompt is followed by
// "? ". Returns once a valid number is stored in `target`. Ctrl+C and
// Ctrl+Break print "*Break*" and end the program (throws ProgramEnd, status
// 130, after the final key wait).
void numeric_line_input(Console& console, std::string_view prompt, bool plain, float& target);

}  // namespace kalip::shell
