// Number text: the format results are printed in, the reading of typed
// text as a number, and the key value of a menu key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalip {

class Screen;

// The printed text of a single-precision value: the sign position ("-" or
// a blank), the digits in fixed or exponent form, and one trailing blank.
// An infinity or a NaN has no text: the arithmetic stops those first, and
// one that gets here all the same throws RunTimeError{6} (Overflow).
std::string format_number(float v);

// The same layout for a double rounded to `digits` significant digits (1 to
// 7): fixed while at most `digits` places stand before or after the point,
// the exponent form beyond. Seven digits of a single value give
// format_number's text.
std::string format_digits(double v, int digits);

// Prints the value's text with the fit check applied to the whole text.
void print_number(Screen& screen, float v, bool line_end);

struct NumberReading {
  double value = 0;      // the double-precision value read
  std::size_t end = 0;   // where the number ended in the text
  int error = 0;         // 0, or 6 (Overflow) or 13 (Type mismatch)
};

// Reads a number from the start of `text` (code page 857).
NumberReading read_number(std::string_view text);

// The key value of a one-character text: a digit gives its digit, every
// other character 0. For "%" the reading fails; this throws
// RunTimeError{13} then.
float key_value(char c);

}  // namespace kalip
