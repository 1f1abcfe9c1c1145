// The main menu as terminals of each character set show it, in each
// locale: where the locale's code set is not UTF-8 the program asks the
// terminal whether it decodes UTF-8 anyway, and otherwise draws what the
// set lacks from the line-drawing set and plain letters; never "?".
#include <string>
#include <string_view>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// Rows 4 to 21 of the main menu from column 26, as they show with every
// glyph.
constexpr std::string_view kFull[] = {
    "╔═════════════════════════╗",
    "║     KALIP  HESAPLARI    ║",
    "╚═════════════════════════╝",
    "╔═══╦═════════════════════╗",
    "║ 1 ║ KESME KALIPLARI     ║",
    "╠═══╬═════════════════════╣",
    "║ 2 ║ BÜKME KALIPLARI     ║",
    "╠═══╬═════════════════════╣",
    "║ 3 ║ ÇEKME KALIPLARI     ║",
    "╠═══╬═════════════════════╣",
    "║ 4 ║ KENARLAMA KALIPLARI ║",
    "╠═══╬═════════════════════╣",
    "║ 5 ║ YUVARLAMA KALIPLARI ║",
    "╠═══╬═════════════════════╣",
    "║ 6 ║ Ç I K I Ş           ║",
    "╚═══╩═════════════════════╝",
    "",
    "S E Ç İ M İ N İ Z  [ ]",
};

// Lines from the terminal's line-drawing set (single ones), Turkish
// letters from its own set.
constexpr std::string_view kLineDrawing[] = {
    "┌─────────────────────────┐",
    "│     KALIP  HESAPLARI    │",
    "└─────────────────────────┘",
    "┌───┬─────────────────────┐",
    "│ 1 │ KESME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 2 │ BÜKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 3 │ ÇEKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 4 │ KENARLAMA KALIPLARI │",
    "├───┼─────────────────────┤",
    "│ 5 │ YUVARLAMA KALIPLARI │",
    "├───┼─────────────────────┤",
    "│ 6 │ Ç I K I Ş           │",
    "└───┴─────────────────────┘",
    "",
    "S E Ç İ M İ N İ Z  [ ]",
};

// And plain Latin letters where the set has no Turkish ones.
constexpr std::string_view kPlain[] = {
    "┌─────────────────────────┐",
    "│     KALIP  HESAPLARI    │",
    "└─────────────────────────┘",
    "┌───┬─────────────────────┐",
    "│ 1 │ KESME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 2 │ BUKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 3 │ CEKME KALIPLARI     │",
    "├───┼─────────────────────┤",
    "│ 4 │ KENARLAMA KALIPLARI │",
    "├───┼─────────────────────┤",
    "│ 5 │ YUVARLAMA KALIPLARI │",
    "├───┼─────────────────────┤",
    "│ 6 │ C I K I S           │",
    "└───┴─────────────────────┘",
    "",
    "S E C I M I N I Z  [ ]",
};

constexpr int kFirstRow = 4, kRowCount = 18, kWidth = 27;

struct Case {
  const char* name;
  const char* lang;          // "" leaves LANG unset
  const char* terminal_set;  // "" a UTF-8 terminal
  pty::Replies replies;
  bool asks;  // the terminal is asked whether it decodes UTF-8
  bool made;  // the locale is one of those made for the tests
  const std::string_view* rows;
};

const Case kCases[] = {
    {"Utf8Locale", "C.UTF-8", "", pty::Replies::Terminal, false, false, kFull},
    {"CLocaleUtf8Terminal", "C", "", pty::Replies::Terminal, true, false, kFull},
    {"NoLocaleUtf8Terminal", "", "", pty::Replies::Terminal, true, false, kFull},
    {"CLocaleTerminalWithoutUtf8", "C", "ISO-8859-1", pty::Replies::Terminal, true, false, kPlain},
    {"CLocaleTerminalAnswersNothing", "C", "", pty::Replies::None, true, false, kPlain},
    {"Latin5", "tr_TR.ISO-8859-9", "ISO-8859-9", pty::Replies::Terminal, true, true, kLineDrawing},
    {"Ibm857", "tr_TR.IBM857", "IBM857", pty::Replies::Terminal, true, true, kFull},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MainMenuInEachLocale : public ::testing::TestWithParam<Case> {};

std::string menu_rows(const Session& s) {
  std::string out;
  for (int i = 0; i < kRowCount; ++i) out += s.text_at(kFirstRow + i, 26, kWidth) + "\n";
  return out;
}

std::string expected_rows(const std::string_view* rows) {
  std::string out;
  for (int i = 0; i < kRowCount; ++i) {
    std::string row(rows[i]);
    // Pad to the width in characters, not bytes.
    int chars = 0;
    for (unsigned char c : row) chars += (c & 0xC0) != 0x80;
    out += row + std::string(static_cast<std::size_t>(kWidth - chars), ' ') + "\n";
  }
  return out;
}

TEST_P(MainMenuInEachLocale, ShowsEveryRowWithoutQuestionMarks) {
  const Case& k = GetParam();
  pty::Options o = options();
  o.lang = k.lang;
  o.terminal_set = k.terminal_set;
  if (k.made) {
    o.locale_dir = KALIP_TEST_LOCALES;
    o.lsan_suppressions = KALIP_LSAN_LOCPATH;
  }
  o.replies = k.replies;
  o.record = true;
  Session s(o);
  ASSERT_TRUE(s.wait_text(20, "DEVAM ", 25, kLong)) << pty::dump(s);
  s.send("x");
  ASSERT_TRUE(s.wait_text(21, std::string(k.rows[kRowCount - 1]), 26, kLong)) << pty::dump(s);
  ASSERT_TRUE(s.wait_text(19, std::string(k.rows[15]), 26, kLong)) << pty::dump(s);
  EXPECT_EQ(menu_rows(s), expected_rows(k.rows)) << pty::dump(s);
  EXPECT_EQ(s.screen_text().find('?'), std::string::npos) << pty::dump(s);
  // The test character is gone from the screen.
  EXPECT_EQ(s.text_at(2, 1, 10), std::string(10, ' '));
  // One round trip: the test goes with the other questions, before the
  // device attributes that every terminal answers last.
  const std::size_t position = s.output().find("\x1b[6n");
  EXPECT_EQ(position != std::string::npos, k.asks);
  if (k.asks) {
    EXPECT_LT(position, s.output().find("\x1b[c"));
  }

  // The closing screen, and the end: the shell gets ASCII in G0 back.
  s.send("6");
  const std::string rule(k.rows[0].substr(3, 3));  // the set's horizontal line
  ASSERT_TRUE(s.wait_text(10, rule + rule + rule, 1, kLong)) << pty::dump(s);
  s.send("q");
  auto e = s.wait_exit(kLong);
  ASSERT_TRUE(e) << pty::dump(s);
  EXPECT_TRUE(e->exited && e->code == 0) << e->describe() << "\n" << s.error_output();
  EXPECT_TRUE(restored(s));
  const std::string& out = s.output();
  const std::size_t on = out.rfind("\x1b(0");
  if (on != std::string::npos) {
    const std::size_t off = out.rfind("\x1b(B");
    EXPECT_TRUE(off != std::string::npos && off > on);
  }
}

INSTANTIATE_TEST_SUITE_P(Everywhere, MainMenuInEachLocale, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
}  // namespace kalip::e2e
