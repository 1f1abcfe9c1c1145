// Text between UTF-16, which Windows gives and takes (the command line,
// the console), and UTF-8, which the program holds.
#pragma once

#include <string>
#include <string_view>

namespace kalip::program {

// UTF-8 for UTF-16. A surrogate without its pair (Windows allows one in a
// file name) becomes the three bytes that encode its number, so that
// nothing is lost or made another character on the way; such bytes are
// not UTF-8, and a message shows them escaped.
std::string utf8_of(std::u16string_view utf16);

// UTF-16 for UTF-8; what is not UTF-8 becomes U+FFFD.
std::u16string utf16_of(std::string_view utf8);

}  // namespace kalip::program
