// Text between Windows' UTF-16 and the program's UTF-8: every character
// arrives as itself, and what is not text is neither lost nor made into
// another character.
#include <gtest/gtest.h>

#include <string>

#include "program/arguments.h"
#include "program/utf16.h"

namespace kalip::program {
namespace {

TEST(Utf16, CharactersOfEveryLengthBothWays) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {u"", ""},
      {u"kayit.txt", "kayit.txt"},
      // Letters a code page would turn into others: ı, ş, İ.
      {u"kay\u0131t-\u015F-\u0130.txt", "kayıt-ş-İ.txt"},
      {u"\u03BA\u03B5\u03AF\u03BC\u03B5\u03BD\u03BF.csv", "κείμενο.csv"},  // Greek
      {u"\u8A18\u9332.txt", "記録.txt"},                                    // Japanese
      {u"\u00E9\u0800\uFFFD", "é\xE0\xA0\x80\xEF\xBF\xBD"},  // two and three bytes, both ends
      // A pair of surrogates is one character of four bytes.
      {u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_of(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(utf16_of(c.utf8), c.utf16) << c.utf8;
  }
}

// Windows allows a file name with half a pair: its number is kept, and a
// message shows it escaped rather than as a character it is not.
TEST(Utf16, ASurrogateWithoutItsPairIsKeptAndShownEscaped) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {u"a\xD800" "b", "a\xED\xA0\x80" "b"},
      {u"a\xDC00", "a\xED\xB0\x80"},
      {u"\xDBFF", "\xED\xAF\xBF"},
      // A low half before a high one is two halves, not a pair.
      {u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_of(c.utf16), c.utf8);
  EXPECT_EQ(printable(utf8_of(u"a\xD800.txt")), "a\\xED\\xA0\\x80.txt");
}

TEST(Utf16, WhatIsNotUtf8BecomesTheReplacementCharacter) {
  EXPECT_EQ(utf16_of("a\xFF" "b"), u"a\uFFFD" "b");
  EXPECT_EQ(utf16_of("\xC3"), u"\uFFFD");              // cut short
  EXPECT_EQ(utf16_of("\xE0\x80\xAF"), u"\uFFFD\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(utf16_of("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
}

}  // namespace
}  // namespace kalip::program
