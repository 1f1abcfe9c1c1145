// Prints the single value made of four input bytes (an infinity or a NaN
// must fail with Overflow). Beyond not crashing:
// the text has the shape of a printed number (sign position, 1 to 7
// significant digits, fixed or exponent form, one trailing blank), it reads
// back close to the value, and printing what was read gives the same text
// (or digits at least as near, see number_fuzz_check.h).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbers/number.h"
#include "terminal/model/run_time_error.h"
#include "fuzz/number_fuzz_check.h"

using number_fuzz::check;

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

void check_shape(float f, const std::string& t) {
  check(t.size() >= 3, "at least sign, digit and blank", t);
  check(t.back() == ' ', "one trailing blank", t);
  check(t[0] == (f < 0 ? '-' : ' '), "sign position", t);
  const std::string body = t.substr(1, t.size() - 2);
  if (f == 0) {
    check(body == "0", "zero prints as 0", t);
    return;
  }
  const std::size_t e = body.find('E');
  const std::string mant = body.substr(0, e);
  int points = 0, sig = 0;
  bool leading = true;
  for (char c : mant) {
    if (c == '.') {
      ++points;
      continue;
    }
    check(digit(c), "only digits and a point before the exponent", t);
    if (leading && c == '0') continue;
    leading = false;
    ++sig;
  }
  check(points <= 1, "at most one point", t);
  check(mant.back() != '.', "no point at the end", t);
  if (e == std::string::npos) {
    check(mant[0] != '0', "no zero before the point", t);
    // a fraction ends in a significant digit
    if (points == 1) check(mant.back() != '0', "no trailing zero after the point", t);
    check(sig >= 1 && sig <= 7, "1 to 7 significant digits", t);
    return;
  }
  check(sig >= 1 && sig <= 7, "1 to 7 significant digits", t);
  check(digit(mant[0]) && mant[0] != '0', "exponent form starts with a non-zero digit", t);
  check(mant.size() == 1 || (mant[1] == '.' && mant.back() != '0'), "d.ddd without trailing zeros", t);
  const std::string x = body.substr(e + 1);
  check(x.size() == 3 && (x[0] == '+' || x[0] == '-') && digit(x[1]) && digit(x[2]), "E+dd or E-dd", t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  float f;
  std::memcpy(&f, data, sizeof f);
  if (!std::isfinite(f)) {
    // No text: the arithmetic's Overflow.
    bool overflow = false;
    try {
      (void)kalip::format_number(f);
    } catch (const kalip::RunTimeError& e) {
      overflow = e.number == kalip::kOverflow;
    }
    check(overflow, "a non-finite value fails with Overflow", "");
    return 0;
  }
  const std::string t = kalip::format_number(f);
  check_shape(f, t);

  number_fuzz::check_round_trip(f, t);
  return 0;
}
