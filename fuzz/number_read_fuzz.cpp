// Reads arbitrary text as a number. Beyond not crashing: the end lies in
// the text, the only errors are 6 and 13, and a value that fits single
// precision prints as a text that reads back close to it and prints the
// same again (or as digits at least as near, see number_fuzz_check.h).
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/number.h"
#include "fuzz/number_fuzz_check.h"

using number_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kalip::NumberReading r = kalip::read_number(text);
  check(r.end <= size, "end within the text", text);
  check(r.error == 0 || r.error == 6 || r.error == 13, "error is 0, 6 or 13", text);
  if (r.error != 0) return 0;
  check(std::isfinite(r.value), "a successful reading is finite", text);
  if (std::fabs(r.value) > FLT_MAX) return 0;
  const float f = static_cast<float>(r.value);
  if (!std::isfinite(f)) return 0;

  number_fuzz::check_round_trip(f, kalip::format_number(f));
  return 0;
}
