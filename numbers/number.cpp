#include "numbers/number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "terminal/model/run_time_error.h"
#include "terminal/model/screen.h"

namespace kalip {

// ---------------------------------------------------------------------------
// Number format

namespace {

// The sixteen significant digits of `x` > 0, correctly rounded, and the
// power of ten of the first; in the C format whatever the locale says (a
// decimal comma would be one character more).
int sixteen_digits(double x, char (&digits)[16]) {
  char buf[40];
#if defined(__cpp_lib_to_chars)
  const char* const end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 15).ptr;
#else
  // A C++ library without the floating-point to_chars: the page's, whose
  // printf has no locale but C.
  const int len = std::snprintf(buf, sizeof buf, "%.15e", x);
  const char* const end = buf + (len > 0 && len < static_cast<int>(sizeof buf) ? len : 0);
#endif
  // d.ddddddddddddddde[+-]x
  const char* p = buf;
  int k = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && k < 16) digits[k++] = *p;
  while (k < 16) digits[k++] = '0';
  if (p < end) ++p;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  int exp10 = 0;
  std::from_chars(p, end, exp10);
  return negative ? -exp10 : exp10;
}

}  // namespace

std::string format_number(float v) { return format_digits(v, 7); }

std::string format_digits(double v, int digits) {
  if (!std::isfinite(v)) throw RunTimeError{kOverflow};
  if (digits < 1) digits = 1;
  if (digits > 7) digits = 7;
  if (v == 0) return " 0 ";
  std::string out(1, std::signbit(v) ? '-' : ' ');

  char digit[16];
  int exp10 = sixteen_digits(std::fabs(v), digit);

  // `digits` digits, the next one rounding half up; a carry out of the
  // first digit leaves 1000... and raises the power.
  if (digit[digits] >= '5') {
    int i = digits - 1;
    while (i >= 0 && digit[i] == '9') digit[i--] = '0';
    if (i >= 0) {
      ++digit[i];
    } else {
      digit[0] = '1';
      ++exp10;
    }
  }
  int n = digits;
  while (n > 1 && digit[n - 1] == '0') --n;
  const std::string d(digit, static_cast<std::size_t>(n));
  const int e = exp10 - (n - 1);  // power of ten of the last digit

  if (e >= -digits && n + e <= digits) {
    if (n + e <= 0) {
      out += '.';
      out.append(static_cast<std::size_t>(-(n + e)), '0');
      out += d;
    } else if (n + e < n) {
      out.append(d, 0, static_cast<std::size_t>(n + e));
      out += '.';
      out.append(d, static_cast<std::size_t>(n + e));
    } else {
      out += d;
      out.append(static_cast<std::size_t>(e), '0');
    }
  } else {
    out += d[0];
    if (n > 1) {
      out += '.';
      out.append(d, 1);
    }
    // E+05: the sign, and at least two digits.
    const int x = exp10 < 0 ? -exp10 : exp10;
    out += exp10 < 0 ? "E-" : "E+";
    if (x < 10) out += '0';
    out += std::to_string(x);
  }
  out += ' ';
  return out;
}

void print_number(Screen& screen, float v, bool line_end) {
  screen.print(format_number(v), line_end);
}

// ---------------------------------------------------------------------------
// Number reading

namespace {

constexpr int kMaxDigits = 18;
// Far beyond any exponent that gives a finite non-zero double; keeps the
// exponent arithmetic from overflowing on absurd texts.
constexpr long kExponentCap = 100000;

bool is_lead_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_inner_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d >= 0 && d < base ? d : -1;
}

// What the type marks need to know of the number before them.
struct Shape {
  bool digits = false;  // any mantissa digit (or prefix number) at all
  bool whole = false;   // written without point or exponent
};

// Takes a type mark at `text[r.end]` if there is one; fails the reading when
// the number does not fit it.
void take_type_mark(std::string_view text, const Shape& shape, NumberReading& r) {
  if (r.end >= text.size()) return;
  const char c = text[r.end];
  if (c == '!' || c == '#') {
    ++r.end;
    return;
  }
  if (c != '%' && c != '&') return;
  ++r.end;
  const double lo = c == '%' ? -32768.0 : -2147483648.0;
  const double hi = c == '%' ? 32767.0 : 2147483647.0;
  if (!shape.digits || !shape.whole || !(r.value >= lo && r.value <= hi)) {
    r.value = 0;
    r.error = kTypeMismatch;
  }
}

// &H, &O or & followed by digits; `i` is at the "&".
NumberReading read_prefixed(std::string_view text, std::size_t i) {
  NumberReading r;
  int base = 8;
  ++i;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    base = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  std::uint64_t v = 0;
  bool any = false, too_big = false;
  for (; i < text.size(); ++i) {
    const int d = digit_value(text[i], base);
    if (d < 0) break;
    any = true;
    if (!too_big) {
      v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
      if (v > 0xFFFFFFFFu) too_big = true;
    }
  }
  r.end = i;
  if (too_big) {
    r.error = kOverflow;
    return r;
  }
  std::int64_t s = static_cast<std::int64_t>(v);
  if (v < 0x10000u) {
    if (s >= 0x8000) s -= 0x10000;
  } else if (s >= 0x80000000LL) {
    s -= 0x100000000LL;
  }
  r.value = static_cast<double>(s);
  take_type_mark(text, Shape{any, true}, r);
  return r;
}

}  // namespace

NumberReading read_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_lead_blank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') return read_prefixed(text, i);

  NumberReading r;
  const std::size_t start = i;
  auto skip_blanks = [&] {
    while (i < text.size() && is_inner_blank(text[i])) ++i;
  };
  auto at = [&](char a, char b = 0) {
    return i < text.size() && (text[i] == a || (b != 0 && text[i] == b));
  };

  bool negative = false;
  if (at('+', '-')) {
    negative = text[i] == '-';
    ++i;
  }
  skip_blanks();

  // Mantissa: the significant digits (leading zeros dropped, at most 18
  // kept) and the power of ten that places them.
  std::string sig;
  long scale = 0;
  bool point = false, any_digit = false, exponent = false;
  for (;;) {
    if (i < text.size() && is_digit(text[i])) {
      const char c = text[i++];
      any_digit = true;
      if (sig.empty() && c == '0') {
        if (point) --scale;
      } else if (static_cast<int>(sig.size()) < kMaxDigits) {
        sig += c;
        if (point) --scale;
      } else if (!point) {
        ++scale;
      }
    } else if (!point && at('.')) {
      point = true;
      ++i;
    } else {
      break;
    }
    skip_blanks();
  }

  long exp = 0;
  if (at('E', 'e') || at('D', 'd')) {
    exponent = true;
    ++i;
    skip_blanks();
    bool exp_negative = false;
    if (at('+', '-')) {
      exp_negative = text[i] == '-';
      ++i;
      skip_blanks();
    }
    while (i < text.size() && is_digit(text[i])) {
      if (exp < kExponentCap) exp = exp * 10 + (text[i] - '0');
      ++i;
      skip_blanks();
    }
    if (exp_negative) exp = -exp;
  }

  // Nothing that belongs to a number: the whole text is left over.
  if (i == start) {
    r.end = 0;
    if (i < text.size() && text[i] == '%') {
      r.end = i + 1;
      r.error = kTypeMismatch;
    } else if (i < text.size() && (text[i] == '!' || text[i] == '#')) {
      r.end = i + 1;
    }
    return r;
  }
  r.end = i;

  if (!sig.empty()) {
    // An integer mantissa and an exponent, correctly rounded.
    const std::string s = sig + 'e' + std::to_string(exp + scale);
    double v = 0;
#if defined(__cpp_lib_to_chars)
    if (std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc::result_out_of_range) {
      // Beyond the largest double, or below the smallest (which reads as 0).
      if (exp + scale + static_cast<long>(sig.size()) > 0) {
        r.error = kOverflow;
        return r;
      }
      v = 0;
    }
#else
    // A C++ library without the floating-point from_chars: the page's, whose
    // strtod has no locale but C.
    errno = 0;
    v = std::strtod(s.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v)) {
      r.error = kOverflow;
      return r;
    }
#endif
    r.value = negative ? -v : v;
  }
  take_type_mark(text, Shape{any_digit, !point && !exponent}, r);
  return r;
}

float key_value(char c) {
  const NumberReading r = read_number(std::string_view(&c, 1));
  if (r.error != 0) throw RunTimeError{r.error};
  return static_cast<float>(r.value);
}

}  // namespace kalip
