// The account of a calculation and its text and CSV forms, with a main menu
// and calculations of the tests' own.
#include <gtest/gtest.h>

#include "screens/boxes.h"
#include "shell/record.h"

namespace kalip::shell {

using namespace screens;
namespace {

// A thickness of 1.5 gives 3, which must print without a decimal point.
Ext twice(Inputs in) { return in[Input{Num::SheetThickness}] * 2.0f; }
// With the edges the tests set this gives 1/3, and then -1 / 4e8 = -2.5e-9 for the exponent form.
Ext ratio(Inputs in) { return in[Input{Num::Edge1}] / in[Input{Num::Edge2}]; }

// Menus point to calculations and calculations back to their menus, so these objects are declared
// before any of them is defined.
extern const Menu kFamily;
extern const Menu kSub;
const Menu kMain{
    .name = "test main menu",
    .title = title<"ANA">(4),
    .items = items<20, "BİR AİLE", "ÇIKIŞ">(7),
    .choices = {Next::to(kFamily), Next::to(Frame::Closing)},
};
extern const Calculation kDirect;
extern const Calculation kChosen;
const Menu kFamily{
    .name = "test family",
    .title = title<"AİLE">(4),
    .items = items<20, "DOĞRUDAN", "ALT MENÜ", "GERİ">(7),
    .choices = {Next::input(kDirect), Next::to(kSub), Next::to(Frame::MainMenu)},
};
// The label of the first item here is what the account adds in parentheses after the title of
// kChosen.
const Menu kSub{
    .name = "test sub-menu",
    .title = title<"ALT">(4),
    .items = items<27, "3mm'ye Kadar Saçlar için", "  A N A  M E N Ü">(7),
    .choices = {Next::input(kChosen), Next::to(kFamily)},
};
// The ratio reads edges that this calculation has no prompt for, so a test must set them itself
// before asking for the account.
const Calculation kDirect{
    .name = "direct",
    .input_title = title<19, "  KESME HESAPLARI">(7),
    .prompts = {{11, "SAÇ KALINLIĞI     :", Num::SheetThickness, "mm"}},
    .result_title = title<21, "   KESME HESAPLARI">(7),
    .result_box = results<20, " KESME KUVVETİ  :", " ORAN:">(10, {{{twice, "kg"}, {ratio, ""}}}),
    .back = &kFamily,
};
// No result title is set here, unlike in kDirect, so the account is expected to carry the input
// title.
const Calculation kChosen{
    .name = "chosen",
    .input_title = title<"KESME BOŞLUĞU">(7),
    .prompts = {{11, "1. K E N A R      :", Num::Edge1, "mm"},
                {12, "2. K E N A R      :", Num::Edge2, "mm"}},
    .plain = true,
    .result_box = result<"Kesme Boşluğu :">(10, {ratio, "mm"}),
    .back = &kSub,
};

// Hour, minute and second are single digits so that lost zero padding would show: 05:07:09 is
// expected. The last field, 40, appears in neither form.
const LocalTime kTime{2026, 12, 24, 5, 7, 9, 40};

// Padding and the colon go only at the ends: double blanks inside a label and a closing
// parenthesis stay. A line of nothing but border gives an empty label.
TEST(ScreenLabel, TakesOffBoxNumberPaddingAndColon) {
  const struct {
    const char* line;
    const char* label;
  } cases[] = {
      {"║ 1 ║ KESME KALIPLARI     ║", "KESME KALIPLARI"},
      {"║ 9 ║ A N A  M E N Ü ║", "A N A  M E N Ü"},
      {"║  KESME HESAPLARI ║", "KESME HESAPLARI"},
      {"║ Kesme Boşluğu : ║", "Kesme Boşluğu"},
      {"TOPLAM  K E N A R :", "TOPLAM  K E N A R"},
      {"YÜZEY BASINCI(KG):", "YÜZEY BASINCI(KG)"},
      {"KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)    :", "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)"},
      {"1. KENAR", "1. KENAR"},  // a digit that is not an item's number stays
      {"╔══════╗", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(screen_label(c.line), c.label) << c.line;
}

TEST(AccountOf, FamilyTitleInputsAndResultsAsTheScreensShowThem) {
  Numbers n;
  n[Num::SheetThickness] = 1.5f;
  n[Num::Edge1] = 1;
  n[Num::Edge2] = 3;
  // Just the thickness is expected among the inputs although the edges are set too, because the
  // inputs follow the prompts of kDirect.
  const Account direct = account_of(kMain, kDirect, n, kTime);
  EXPECT_EQ(direct.family, "BİR AİLE");
  EXPECT_EQ(direct.calculation, "KESME HESAPLARI");  // the result screen's title
  EXPECT_EQ(direct.inputs, (std::vector<AccountLine>{{"SAÇ KALINLIĞI", "1.5", "mm"}}));
  EXPECT_EQ(direct.results, (std::vector<AccountLine>{{"KESME KUVVETİ", "3", "kg"},
                                                      {"ORAN", ".3333333", ""}}));
  EXPECT_EQ(direct.time.minute, 7);

  // Chosen through a sub-menu: its item names which one; a negative value
  // keeps its sign, an exponent its form.
  n[Num::Edge1] = -1;
  n[Num::Edge2] = 4e8f;
  // The path is kMain, kFamily, kSub, kChosen. The family is still the item chosen in the main
  // menu, not the sub-menu's.
  const Account chosen = account_of(kMain, kChosen, n, kTime);
  EXPECT_EQ(chosen.family, "BİR AİLE");
  EXPECT_EQ(chosen.calculation, "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)");
  EXPECT_EQ(chosen.inputs, (std::vector<AccountLine>{{"1. K E N A R", "-1", "mm"},
                                                     {"2. K E N A R", "4E+08", "mm"}}));
  EXPECT_EQ(chosen.results, (std::vector<AccountLine>{{"Kesme Boşluğu", "-2.5E-09", "mm"}}));
}

Account sample() {
  return {kTime,
          "KESME KALIPLARI",
          "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)",
          {{"KESME MUKAVEMETİ (KG/MM²)", "36", "kg/mm²"}, {"SAÇ KALINLIĞI", "2", "mm"}},
          {{"Kesme Boşluğu", ".06", "mm"}}};
}

TEST(TextRecord, HeadingAndBlockAligned) {
  EXPECT_EQ(text_heading(kTime, "1.2.3"),
            "kalip 1.2.3 · 24.12.2026 05:07:09\n"
            "========================================================================\n\n");
  // The longest label has 25 columns and the widest value, ".06", has 3. So "36" follows its label
  // after two blanks and one of alignment, and the "=" of a result stands within the indent of
  // four.
  EXPECT_EQ(text_block(sample()),
            "24.12.2026 05:07:09 · KESME KALIPLARI\n"
            "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)\n"
            "    KESME MUKAVEMETİ (KG/MM²)   36  kg/mm²\n"
            "    SAÇ KALINLIĞI                2  mm\n"
            "  = Kesme Boşluğu              .06  mm\n"
            "\n");
}

// Counts characters of UTF-8 text by skipping continuation bytes (10xxxxxx): "Ç" is two bytes but
// one column. The size of the string would make Turkish labels look too wide.
int columns(std::string_view s) {
  int n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(TextRecord, LongLabelsWrapWithinThePrintedWidth) {
  Account a = sample();
  a.inputs = {{"ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE", "-1.234567E+38", "mm"},
              {"KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)", "40", "dev/dak"}};
  a.results = {{"Çekme Hızı (MM/SN)", "168", "mm/s"}};
  const std::string text = text_block(a);
  std::size_t start = 0, lines = 0;
  // Each step takes the text up to the next newline, so the line count is the number of newlines
  // and a last line without one would be missed.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
    EXPECT_LE(columns(text.substr(start, end - start)), kRecordWidth) << text.substr(start, end - start);
  EXPECT_EQ(lines, 7u);  // two title lines, the long label on two, two more and the blank
  // Labels in 72 - 4 - 2 - 13 - 2 - 7 = 44 columns, then two blanks and
  // the values right-aligned in 13.
  const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
  // The first piece has 41 columns and " OLAN" would make it 46, over the 44 allowed, so the label
  // breaks there. The value and unit stand on the label's last line.
  EXPECT_NE(text.find("    ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA\n"
                      "    OLAN MESAFE" + blanks(44 - 11 + 2) + "-1.234567E+38  mm\n"),
            std::string::npos)
      << text;
  // The label has 18 columns, and "168" needs 10 more blanks to end where the 13-column value
  // above ends.
  EXPECT_NE(text.find("  = Çekme Hızı (MM/SN)" + blanks(44 - 18 + 2 + 10) + "168  mm/s\n"),
            std::string::npos)
      << text;
}

TEST(CsvRecord, RowsWithSemicolonsAndDecimalCommas) {
  EXPECT_EQ(kCsvByteOrderMark, "\xEF\xBB\xBF");
  EXPECT_EQ(csv_columns(), "Zaman;Kalıp;Hesap;Tür;Ad;Değer;Birim\r\n");
  EXPECT_EQ(csv_heading(kTime, "1.2.3"), "2026-12-24 05:07:09;;;Başlangıç;kalip 1.2.3;;\r\n");
  // Each input or result is a row of its own that repeats the time, family and calculation, so a
  // row can be read alone. The point of ".06" becomes a comma.
  EXPECT_EQ(csv_block(sample()),
            "2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;"
            "KESME MUKAVEMETİ (KG/MM²);36;kg/mm²\r\n"
            "2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;"
            "SAÇ KALINLIĞI;2;mm\r\n"
            "2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Sonuç;"
            "Kesme Boşluğu;,06;mm\r\n");
  // A field holding the separator or a quote is quoted.
  Account a = sample();
  // The quotes inside the label are doubled as well. The empty unit still leaves its semicolon,
  // which keeps the row at seven columns.
  a.inputs = {{"A;B \"C\"", "-4.242641E-02", ""}};
  // With no results there must be no "Sonuç" row, not an empty one.
  a.results = {};
  EXPECT_EQ(csv_block(a),
            "2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;"
            "\"A;B \"\"C\"\"\";-4,242641E-02;\r\n");
}

}  // namespace
}  // namespace kalip::shell
