#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/number.h"
#include "terminal/model/run_time_error.h"
#include "terminal/model/screen.h"

namespace kalip {
namespace {

float in(float f) {
  volatile float v = f;
  return v;
}

float from_bits(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

struct FormatCase {
  float v;
  const char* text;
};

TEST(NumberFormatTest, Table) {
  const FormatCase cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {1.0f, " 1 "},
      {-1.0f, "-1 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {0.05f, " .05 "},
      {123.456f, " 123.456 "},
      {2.0f / 3.0f, " .6666667 "},
      {1234567.0f, " 1234567 "},
      {1234567.5f, " 1234568 "},
      {1234566.5f, " 1234567 "},
      {-1234566.5f, "-1234567 "},
      {1200000.0f, " 1200000 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {-10000000.0f, "-1E+07 "},
      {9999999.0f, " 9999999 "},
      {0.1234567f, " .1234567 "},
      {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-07 "},
      {-0.00000015f, "-1.5E-07 "},
      {0.01234567f, " 1.234567E-02 "},
      {6.02e23f, " 6.02E+23 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-FLT_MAX, "-3.402823E+38 "},
      {FLT_MIN, " 1.175494E-38 "},
      {std::ldexp(1.0f, -149), " 1.401298E-45 "},
      {-std::ldexp(1.0f, -149), "-1.401298E-45 "},
      {std::ldexp(3.0f, -149), " 4.203895E-45 "},
      {100.0f, " 100 "},
      {0.25f, " .25 "},
      {1.5f, " 1.5 "},
      {-0.001f, "-.001 "},
      {0.00000001f, " 1E-08 "},
      {0.00000012f, " 1.2E-07 "},
      {1e10f, " 1E+10 "},
      {16777215.0f, " 1.677722E+07 "},
      // the largest value below 1 rounds down in the eighth digit
      {std::nextafter(1.0f, 0.0f), " .9999999 "},
      // 9.99999958E-26: the eighth digit 5 carries out of the first digit
      {0x1.ef2d0ep-84f, " 1E-25 "},
      {-0x1.9f623cp-107f, "-1E-32 "},
      {99999.99f, " 99999.99 "},
      {999999.94f, " 999999.9 "},
      {9999998.0f, " 9999998 "},
      {3.0e-5f, " .00003 "},
      {1e-7f * 3.0f, " .0000003 "},
      {1.0e38f, " 1E+38 "},
      // Seven digits do not tell single values apart: this value prints as
      // 1E+28, and the single value nearest to 1E+28 is the one below it,
      // whose own digits are 9.999999E+27.
      {0x1.027e74p+93f, " 1E+28 "},
      {0x1.027e72p+93f, " 9.999999E+27 "},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_number(in(c.v)), c.text);
  }
}

// Fewer digits, the same layout: the record's forces in kN have four.
TEST(NumberFormatTest, FourDigits) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {20.7116448, " 20.71 "},
      {131.801376, " 131.8 "},
      {-8.1293, "-8.129 "},
      {.196133, " .1961 "},
      {9806.65, " 9807 "},
      {9999.5, " 1E+04 "},       // the carry out of the first digit
      {98066.5, " 9.807E+04 "},  // five places before the point
      {20000, " 2E+04 "},
      {.00980665, " 9.807E-03 "},  // seven places after it
      {.0010, " .001 "},
      {1.23456e-40, " 1.235E-40 "},
      {3.3e36, " 3.3E+36 "},
      {0.0, " 0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(format_digits(c.v, 4), c.text) << c.v;
}

// ---------------------------------------------------------------------------
// An independent slow reference: the exact decimal expansion of the float
// from its mantissa and exponent in big-integer arithmetic, rounded to 16
// digits (ties to even), then to 7 (half up), then laid out.

class BigDecimal {
 public:
  explicit BigDecimal(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
      v /= kBase;
    }
  }
  void mul(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : limbs_) {
      const std::uint64_t x = static_cast<std::uint64_t>(l) * m + carry;
      l = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string digits() const {
    std::string s = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      std::string part = std::to_string(limbs_[i]);
      s.append(9 - part.size(), '0');
      s += part;
    }
    return s;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs_;
};

std::string reference_format(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t m = bits & 0x7FFFFF;
  int q;
  if (biased == 0) {
    q = -149;
  } else {
    m |= 0x800000;
    q = biased - 150;
  }
  if (m == 0) return " 0 ";

  // |v| = m * 2^q = N * 10^shift exactly.
  BigDecimal n(m);
  int shift = 0;
  if (q >= 0) {
    for (int i = 0; i < q; ++i) n.mul(2);
  } else {
    for (int i = 0; i < -q; ++i) n.mul(5);
    shift = q;
  }
  std::string all = n.digits();
  int point = static_cast<int>(all.size()) + shift;  // value = 0.all * 10^point

  // Round to 16 significant digits, ties to even.
  auto round_at = [](std::string& d, int& pt, std::size_t keep, bool half_even) {
    if (d.size() <= keep) {
      d.append(keep - d.size(), '0');
      return;
    }
    const char next = d[keep];
    bool up;
    if (half_even) {
      const bool rest_zero = d.find_first_not_of('0', keep + 1) == std::string::npos;
      up = next > '5' || (next == '5' && (!rest_zero || (d[keep - 1] - '0') % 2 == 1));
    } else {
      up = next >= '5';
    }
    d.resize(keep);
    if (up) {
      std::size_t i = keep;
      while (i > 0 && d[i - 1] == '9') d[--i] = '0';
      if (i == 0) {
        d.insert(d.begin(), '1');
        d.resize(keep);
        ++pt;
      } else {
        ++d[i - 1];
      }
    }
  };
  round_at(all, point, 16, true);
  round_at(all, point, 7, false);
  while (all.size() > 1 && all.back() == '0') all.pop_back();

  const int nd = static_cast<int>(all.size());
  // value = 0.D * 10^point, so the last digit has the power point - nd
  const int e = point - nd;
  std::string body;
  if (e >= -7 && point <= 7) {
    if (point <= 0) {
      body = "." + std::string(static_cast<std::size_t>(-point), '0') + all;
    } else if (point < nd) {
      body = all.substr(0, static_cast<std::size_t>(point)) + "." + all.substr(static_cast<std::size_t>(point));
    } else {
      body = all + std::string(static_cast<std::size_t>(e), '0');
    }
  } else {
    body = all.substr(0, 1);
    if (nd > 1) body += "." + all.substr(1);
    const int x = point - 1;
    body += x < 0 ? "E-" : "E+";
    std::string xs = std::to_string(std::abs(x));
    if (xs.size() < 2) xs = "0" + xs;
    body += xs;
  }
  return std::string(negative ? "-" : " ") + body + " ";
}

// The arithmetic never lets one through; one that comes all the same is
// the arithmetic's Overflow, not a text read from past a buffer.
TEST(NumberFormatTest, NonFiniteValuesHaveNoTextAndFailWithOverflow) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float v : {inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                  -std::numeric_limits<float>::quiet_NaN(), from_bits(0x7F800001u)}) {
    SCOPED_TRACE(v);
    int error = 0;
    try {
      (void)format_number(in(v));
    } catch (const RunTimeError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, 6);
  }
}

TEST(NumberFormatTest, ReferenceAgreesWithTheTable) {
  EXPECT_EQ(reference_format(1234566.5f), " 1234567 ");
  EXPECT_EQ(reference_format(10000000.0f), " 1E+07 ");
  EXPECT_EQ(reference_format(0.00000015f), " 1.5E-07 ");
  EXPECT_EQ(reference_format(-0.5f), "-.5 ");
  EXPECT_EQ(reference_format(FLT_MAX), " 3.402823E+38 ");
}

TEST(NumberFormatTest, RandomBitPatternsMatchTheReference) {
  std::mt19937 rng(20240601);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(rng());
    const float f = from_bits(bits);
    if (!std::isfinite(f)) continue;
    ++checked;
    const std::string want = reference_format(f);
    const std::string got = format_number(f);
    if (got != want) {
      ADD_FAILURE() << "bits " << std::hex << bits << ": \"" << got << "\" != \"" << want << "\"";
      break;
    }
  }
  EXPECT_GT(checked, 190000);
}

TEST(NumberFormatTest, NearTiesMatchTheReference) {
  // The single values nearest to 8-digit decimals that end in 5 (ties in the
  // eighth digit), their neighbours, and every exponent from denormals up.
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> mantissa(1000000, 9999999);
  std::uniform_int_distribution<int> power(-52, 31);
  for (int i = 0; i < 60000; ++i) {
    const std::string text =
        std::to_string(mantissa(rng)) + "5e" + std::to_string(power(rng));
    const float f = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(f) || f == 0) continue;
    for (float g : {std::nextafter(f, 0.0f), f, std::nextafter(f, FLT_MAX)}) {
      if (!std::isfinite(g)) continue;
      const std::string want = reference_format(g);
      const std::string got = format_number(g);
      if (got != want) {
        ADD_FAILURE() << text << ": " << got << " != " << want;
        return;
      }
    }
  }
  // Exact ties: every value x.5 between 1 000 000 and 8 388 608.
  for (std::uint32_t k = 1000000; k < 8388608; k += 53) {
    const float g = static_cast<float>(k) + 0.5f;
    const std::string want = reference_format(g);
    const std::string got = format_number(g);
    if (got != want) {
      ADD_FAILURE() << k << ".5: " << got << " != " << want;
      return;
    }
  }
  // Carries out of the first digit: the values nearest to 9999999.5 * 10^p.
  for (int p = -52; p <= 31; ++p) {
    const float f = std::strtof(("99999995e" + std::to_string(p - 1)).c_str(), nullptr);
    for (float g : {std::nextafter(f, 0.0f), f, std::nextafter(f, FLT_MAX)}) {
      if (!std::isfinite(g) || g == 0) continue;
      EXPECT_EQ(format_number(g), reference_format(g)) << p;
    }
  }
}

// A locale whose decimal sign is a comma (the Turkish one): the build's own
// where it made one, else the system's. False where there is none.
bool decimal_comma_locale() {
#ifdef KALIP_TEST_LOCALES
  setenv("LOCPATH", KALIP_TEST_LOCALES, 1);
#endif
  for (const char* name : {"tr_TR.UTF-8", "Turkish_Turkey.1254"}) {
    if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",")
      return true;
  }
  std::setlocale(LC_ALL, "C");
  return false;
}

// Number text and reading are the program's own, whatever locale the C
// library is set to: a decimal comma there changes no digit here.
TEST(NumberFormatTest, ADecimalCommaLocaleChangesNoTextAndNoReading) {
  if (!decimal_comma_locale()) GTEST_SKIP() << "no locale with a decimal comma here";
  struct Restore {
    ~Restore() { std::setlocale(LC_ALL, "C"); }
  } restore;
  std::mt19937 rng(2026);
  for (int i = 0; i < 20000; ++i) {
    const float f = from_bits(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    const std::string want = reference_format(f);
    const std::string got = format_number(f);
    if (got != want) {
      ADD_FAILURE() << "\"" << got << "\" != \"" << want << "\"";
      break;
    }
  }
  struct ReadCase {
    const char* text;
    double value;
    std::size_t end;
  };
  for (const ReadCase& c : {ReadCase{"3.6", 3.6, 3}, {".06", 0.06, 3}, {"1,5", 1, 1},
                            {"-2.5E-3", -0.0025, 7}, {"12345678901234567891", 1.2345678901234568e19, 20}}) {
    const NumberReading r = read_number(c.text);
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.end, c.end) << c.text;
    EXPECT_EQ(r.error, 0) << c.text;
  }
}

TEST(NumberFormatTest, PrintNumberAppliesTheFitCheckToTheWholeText) {
  Screen s;
  // " 123.456 " is 9 columns; from column 73 only 8 remain.
  s.move(3, 73);
  print_number(s, 123.456f, false);
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 10);
  EXPECT_EQ(s.row_text(4).substr(0, 9), " 123.456 ");
  EXPECT_EQ(s.row_text(3).substr(72), "        ");

  // From column 72 it fits exactly and leaves the cursor in pending wrap.
  s.move(6, 72);
  print_number(s, 123.456f, false);
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 81);
  EXPECT_EQ(s.row_text(6).substr(71), " 123.456 ");

  // With the line end asked for.
  s.move(8, 5);
  print_number(s, -2.5f, true);
  EXPECT_EQ(s.row(), 9);
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(s.row_text(8).substr(4, 5), "-2.5 ");
}

}  // namespace
}  // namespace kalip
