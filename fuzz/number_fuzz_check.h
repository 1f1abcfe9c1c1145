// The round-trip check shared by the number fuzz targets.
//
// A printed number keeps 7 digits, fewer than a single value needs, so
// reading a printed text gives the single value nearest to those digits,
// which need not be the value printed. Printing that value gives the same
// digits, or other digits at least as near to it: where the single spacing
// is wider than the decimal one (just below a power of ten, just above a
// power of two) the nearest single value to 1E+28 prints as 9.999999E+27.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/number.h"

namespace number_fuzz {

inline void check(bool ok, const char* what, std::string_view text) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s: \"%.*s\"\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
  }
}

// `t` is the printed text of the finite value `f`.
inline void check_round_trip(float f, const std::string& t) {
  const kalip::NumberReading r = kalip::read_number(t);
  check(r.error == 0, "the printed text reads without error", t);
  check(r.end == t.size(), "the printed text reads to its end", t);
  const float g = static_cast<float>(r.value);
  check(std::isfinite(g), "the printed text reads to a finite single value", t);
  // Seven digits lie within half a millionth of the value and the nearest
  // single value to them no farther than that again (denormals: their
  // spacing).
  const float tol = std::fmax(1.01e-6f * std::fabs(f), 1.5e-45f);
  check(std::fabs(g - f) <= tol, "the text reads back close to the value", t);

  const std::string t2 = kalip::format_number(g);
  if (t2 == t) return;
  const kalip::NumberReading r2 = kalip::read_number(t2);
  check(r2.error == 0 && r2.end == t2.size(), "the second text reads to its end", t2);
  const long double gl = g;
  const long double near1 = std::fabs(gl - static_cast<long double>(r.value));
  const long double near2 = std::fabs(gl - static_cast<long double>(r2.value));
  // Slack for the rounding to 16 digits before the rounding to 7.
  check(near2 <= near1 + 1e-15L * std::fabs(gl), "printing again gives digits as near", t + "|" + t2);
}

}  // namespace number_fuzz
