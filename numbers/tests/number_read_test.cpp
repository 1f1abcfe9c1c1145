/*
 * Checks how read_number turns typed text into a double, and how key_value turns one key into a
 * float. Nearly all read_number cases sit in one table whose rows give a text and the expected
 * value, end and error. A loop runs each row through the reader and compares all that applies. The
 * two functions report failure differently: read_number returns an error number in its result,
 * while key_value throws RunTimeError.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "terminal/model/run_time_error.h"
#include "numbers/number.h"

namespace kalip {
namespace {

// A row with an error still has a meaningful end, because the reader consumes text even when it
// fails: "1.8e308" expects error 6 and end 7.
struct ReadCase {
  // An owning string, because some rows are put together at run time from zeros400.
  std::string text;
  // Compared only when error is 0; failing rows hold 0 here as a filler.
  double value;
  // Index of the first character left unread, with consumed blanks counted: "1 x" ends at 2, just
  // before the x, but "  abc" ends at 0 because no number was found.
  std::size_t end;
  // In these rows 6 marks a value out of range and 13 a number that does not suit its type mark; 0
  // is success.
  int error;
};

TEST(NumberReadTest, Table) {
  // Enough zeros to leave the range of double on either side: "1" before them is 1E400, which
  // overflows, and "0." before them with a final 1 is 1E-401, which becomes 0 without an error.
  const std::string zeros400(400, '0');
  const ReadCase cases[] = {
      // plain decimals, blanks before, inside and after
      {"", 0, 0, 0},
      {"5", 5, 1, 0},
      {"  -1.5E2  ", -150, 10, 0},
      {"\t\n-1.5e2", -150, 8, 0},
      {"1 5", 15, 3, 0},
      {"- 1\t2 . 5 e 1", -125, 13, 0},
      {"5\r", 5, 2, 0},
      {".5", 0.5, 2, 0},
      {"5.", 5, 2, 0},
      {"-.25", -0.25, 4, 0},
      {"+7", 7, 2, 0},
      {"007", 7, 3, 0},
      {"0.1", 0.1, 3, 0},
      // the number ends at the first character that cannot continue it
      {"1,5", 1, 1, 0},
      {"1.5.3", 1.5, 3, 0},
      {"5-3", 5, 1, 0},
      {"--5", 0, 1, 0},
      {"12abc", 12, 2, 0},
      {"1 x", 1, 2, 0},
      {"1E5E5", 1e5, 3, 0},
      // not a number: 0 with the whole text left over
      {"abc", 0, 0, 0},
      {"  abc", 0, 0, 0},
      {"   ", 0, 0, 0},
      {",5", 0, 0, 0},
      // empty mantissas: 0, consuming what they contain
      {"+", 0, 1, 0},
      {"-", 0, 1, 0},
      {".", 0, 1, 0},
      {"E5", 0, 2, 0},
      {"e", 0, 1, 0},
      {"-E+3", 0, 4, 0},
      // exponents with E or D in either case
      {"1E+2", 100, 4, 0},
      {"1e-2", 0.01, 4, 0},
      {"-1d-2", -0.01, 5, 0},
      {"2D3", 2000, 3, 0},
      {"1 E - 2", 0.01, 7, 0},
      {"1E", 1, 2, 0},
      {"1E-", 1, 3, 0},
      // range: double range only; the single range is the caller's business
      {"1E39", 1e39, 4, 0},
      {"1.7976931348623157e308", DBL_MAX, 22, 0},
      {"1.8e308", 0, 7, 6},
      {"1D400", 0, 5, 6},
      {"-1D400", 0, 6, 6},
      {"1" + zeros400, 0, 401, 6},
      {"1E99999999999999999999", 0, 22, 6},
      {"1e-400", 0, 6, 0},
      {"1E-99999999999999999999", 0, 23, 0},
      {"0." + zeros400 + "1", 0, 403, 0},
      {"0E99999999999", 0, 13, 0},
      {"4.9406564584124654e-324", 4.9406564584124654e-324, 23, 0},
      // the nearest double: a tie goes to even
      {"9007199254740993", 9007199254740992.0, 16, 0},
      {"9007199254740995", 9007199254740996.0, 16, 0},
      // at most 18 significant digits are used; later ones only scale
      {"1234567890123456789", 1234567890123456780.0, 19, 0},
      {"12345678901234567891234", 123456789012345678e5, 23, 0},
      {"123456789012345678.9", 123456789012345678.0, 20, 0},
      {".1234567890123456789", 0.123456789012345678, 20, 0},
      {"0.000000000000000000001234567890123456789", 1.23456789012345678e-21, 41, 0},
      {"00000000000000000000000001", 1, 26, 0},
      {"99999999999999999999E-2", 999999999999999999.0, 23, 0},
      // &H, &O and &: 16-bit below 65536, 32-bit above
      {"&HFFFF", -1, 6, 0},
      {"&hffff", -1, 6, 0},
      {"&H7FFF", 32767, 6, 0},
      {"&H8000", -32768, 6, 0},
      {"&H10000", 65536, 7, 0},
      {"&H7FFFFFFF", 2147483647, 10, 0},
      {"&H80000000", -2147483648.0, 10, 0},
      {"&HFFFFFFFF", -1, 10, 0},
      {"&H100000000", 0, 11, 6},
      {"&O17", 15, 4, 0},
      {"&o17", 15, 4, 0},
      {"&17", 15, 3, 0},
      {"&177777", -1, 7, 0},
      {"&18", 1, 2, 0},
      {"&H1G", 1, 3, 0},
      {"  &H1F", 31, 6, 0},
      {"&H", 0, 2, 0},
      {"&O", 0, 2, 0},
      {"&", 0, 1, 0},
      {"&H 1", 0, 2, 0},
      {"&H1 0", 1, 3, 0},
      {"&H.5", 0, 2, 0},
      // type marks
      {"5!", 5, 2, 0},
      {"5.5#", 5.5, 4, 0},
      {"1E3!", 1000, 4, 0},
      {"!", 0, 1, 0},
      {"5%", 5, 2, 0},
      {"-5%", -5, 3, 0},
      {"5 %", 5, 3, 0},
      {"32767%", 32767, 6, 0},
      {"-32768%", -32768, 7, 0},
      {"32768%", 0, 6, 13},
      {"-32769%", 0, 7, 13},
      {"40000%", 0, 6, 13},
      {"5.5%", 0, 4, 13},
      {"5.%", 0, 3, 13},
      {"5E0%", 0, 4, 13},
      {"%", 0, 1, 13},
      {"  %", 0, 3, 13},
      {"-%", 0, 2, 13},
      {".%", 0, 2, 13},
      {"5&", 5, 2, 0},
      {"2147483647&", 2147483647, 11, 0},
      {"-2147483648&", -2147483648.0, 12, 0},
      {"2147483648&", 0, 11, 13},
      {"3000000000&", 0, 11, 13},
      {"5.5&", 0, 4, 13},
      {"-&", 0, 2, 13},
      {"&HFFFF%", -1, 7, 0},
      {"&H10000%", 0, 8, 13},
      {"&H10000&", 65536, 8, 0},
      {"&H%", 0, 3, 13},
      {"5%x", 5, 2, 0},
  };
  for (const ReadCase& c : cases) {
    // The checks below do not stop the loop, so the trace is what tells which row failed.
    SCOPED_TRACE("text \"" + c.text + "\"");
    const NumberReading r = read_number(c.text);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.end, c.end);
    if (c.error == 0) {
      // Exact comparison, with no tolerance: a result one double away from the nearest one fails
      // the row.
      EXPECT_EQ(r.value, c.value);
    }
  }
}

// The table cannot catch a wrong sign here, since -0.0 == 0.0 holds; signbit tells the two apart.
TEST(NumberReadTest, ZeroIsPositive) {
  // "-0" reads as 0, so a typed -0 prints and computes as 0.
  EXPECT_FALSE(std::signbit(read_number("-0").value));
  EXPECT_FALSE(std::signbit(read_number("-").value));
}

TEST(NumberReadTest, KeyValue) {
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(key_value(c), static_cast<float>(c - '0')) << c;
  for (char c : {'a', 'E', 'e', 'D', '&', '\0', '-', '+', '.', ' ', '!', '#', 'H', '\t', ','}) {
    // Printed as a code, because '\0' and the tab would not show in a failure message.
    EXPECT_EQ(key_value(c), 0.0f) << static_cast<int>(c);
  }
  // Caught by hand rather than with EXPECT_THROW, so that the error number can be checked too.
  try {
    (void)key_value('%');
    // Reached only when nothing was thrown; without it a plain return would pass the test.
    ADD_FAILURE() << "no error for %";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 13);
  }
}

}  // namespace
}  // namespace kalip
