/*
 * Checks which colours, console flag and character set follow from TERM, COLORTERM and LC_ALL, and
 * how the iconv encoder turns single code points into bytes. The first test works on the process's
 * real environment, so each expectation depends on the variables set just before it.
 */
#include "terminal/posix/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace kalip::posix {
namespace {

TEST(Environment, CapsFromTermColortermAndLocale) {
  struct Case {
    const char* term;
    const char* colorterm;
    TermCaps::Colour colour;
    bool linux_console;
  };
  // A COLORTERM of truecolor lifts xterm-256color from 256 colours to true colour, but leaves
  // linux at 16.
  const Case cases[] = {
      {"xterm-256color", nullptr, TermCaps::Colour::Indexed256, false},
      {"xterm-256color", "truecolor", TermCaps::Colour::TrueColour, false},
      {"tmux-256color", "24bit", TermCaps::Colour::TrueColour, false},
      {"xterm", nullptr, TermCaps::Colour::Ansi16, false},
      {"linux", "truecolor", TermCaps::Colour::Ansi16, true},
      {"screen", "", TermCaps::Colour::Ansi16, false},
  };
  // Copied into a string, since a later setenv may invalidate the pointer from getenv.
  std::string saved_term = std::getenv("TERM") ? std::getenv("TERM") : "";
  for (const Case& k : cases) {
    setenv("TERM", k.term, 1);
    // Without the unset, the 24bit of the tmux row would still hold for xterm.
    if (k.colorterm)
      setenv("COLORTERM", k.colorterm, 1);
    else
      unsetenv("COLORTERM");
    TermCaps c = caps_from_environment();
    EXPECT_EQ(c.colour, k.colour) << k.term;
    EXPECT_EQ(c.linux_console, k.linux_console) << k.term;
  }
  // LC_ALL overrides LC_CTYPE and LANG, so the tester's own locale does not matter.
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(caps_from_environment().charset, TermCaps::Charset::Utf8);
  setenv("LC_ALL", "C", 1);
  TermCaps c = caps_from_environment();
  EXPECT_EQ(c.charset, TermCaps::Charset::Other);
  // The C locale's ASCII, through iconv.
  ASSERT_TRUE(c.encoder);
  EXPECT_EQ(c.encoder->encode(U'A'), "A");
  EXPECT_EQ(c.encoder->encode(U'\u015E'), "");  // Ş
  unsetenv("LC_ALL");
  setenv("TERM", saved_term.c_str(), 1);
}

// The encoder converts one glyph at a time, each from a clean state.
TEST(Environment, IconvEncoder) {
  auto latin5 = iconv_encoder("ISO-8859-9");
  ASSERT_TRUE(latin5);
  EXPECT_EQ(latin5->encode(U'\u015F'), "\xFE");  // ş
  EXPECT_EQ(latin5->encode(U'\u2554'), "");      // ╔ is not in the set
  EXPECT_EQ(latin5->encode(U'\u0131'), "\xFD");  // ı after a failed one
  EXPECT_FALSE(iconv_encoder("NO-SUCH-CODE-SET"));
}

}  // namespace
}  // namespace kalip::posix
