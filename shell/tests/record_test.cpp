// The account of a calculation and its text and CSV forms, with a main menu
// and calculations of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "terminal/testing/fake_terminal.h"
#include "screens/boxes.h"
#include "shell/loop.h"
#include "shell/record.h"

namespace kalip::shell {

using namespace screens;
namespace {

// A thickness of 1.5 gives 3, which must print without a decimal point.
Ext twice(Inputs in) { return in[Input{Num::SheetThickness}] * 2.0f; }
// With the edges the tests set this gives 1/3, and then -1 / 4e8 = -2.5e-9 for the exponent form.
Ext ratio(Inputs in) { return in[Input{Num::Edge1}] / in[Input{Num::Edge2}]; }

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
const Menu kSub{
    .name = "test sub-menu",
    .title = title<"ALT">(4),
    .items = items<27, "3mm'ye Kadar Saçlar için", "  A N A  M E N Ü">(7),
    .choices = {Next::input(kChosen), Next::to(kFamily)},
};
const Calculation kDirect{
    .name = "direct",
    .input_title = title<19, "  KESME HESAPLARI">(7),
    .prompts = {{11, "SAÇ KALINLIĞI     :", Num::SheetThickness, "mm"},
                {12, "1. K E N A R      :", Num::Edge1, "mm"},
                {13, "2. K E N A R      :", Num::Edge2, "mm"}},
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

// The labels the tables keep: without the box, the item's number, the
// blanks around and a closing ':'; blanks inside stay.
TEST(TableLabels, BareFromEveryKindOfLine) {
  const struct {
    std::string_view label, want;
  } cases[] = {
      {kMain.items[1].label, "BİR AİLE"},
      {kSub.items[1].label, "3mm'ye Kadar Saçlar için"},
      {kSub.items[3].label, "A N A  M E N Ü"},
      {kDirect.input_title[1].label, "KESME HESAPLARI"},
      {kDirect.shown_result_title()[1].label, "KESME HESAPLARI"},
      {kChosen.shown_result_title()[1].label, "KESME BOŞLUĞU"},
      {kDirect.result_box[1].label, "KESME KUVVETİ"},
      {kDirect.result_box[3].label, "ORAN"},
      {kChosen.result_box[1].label, "Kesme Boşluğu"},
      {kDirect.prompts[0].label(), "SAÇ KALINLIĞI"},
      {kChosen.prompts[1].label(), "2. K E N A R"},
      {bare("  YÜZEY BASINCI(KG):"), "YÜZEY BASINCI(KG)"},
      {bare("1. KENAR"), "1. KENAR"},
      {bare(" : "), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.label, c.want);
  // The rules name nothing.
  EXPECT_EQ(kMain.items[0].label, "");
  EXPECT_EQ(kDirect.result_box[2].label, "");
}

struct Accounts : RecordObserver {
  std::vector<Account> seen;
  void calculated(const Account& a) override { seen.push_back(a); }
};

// The accounts of a run of the test menus on the fake terminal, from the
// main menu with `keys`.
std::vector<Account> accounts_of(std::string_view keys) {
  kalip::testing::FakeClock clock;
  kalip::testing::FakeTerminal term{clock};
  Console console{term, clock};
  Numbers numbers;
  Accounts accounts;
  term.keys(keys);
  try {
    run(console, numbers, kMain, Next::to(Frame::MainMenu), &accounts);
  } catch (const kalip::testing::ScriptExhausted&) {
    // at a menu again
  }
  return accounts.seen;
}

TEST(AccountOf, FamilyTitleInputsAndResultsAsTheScreensShowThem) {
  const std::vector<Account> seen = accounts_of("11" "1.5\r1\r3\r");
  ASSERT_EQ(seen.size(), 1u);
  const Account& direct = seen[0];
  EXPECT_EQ(direct.family, "BİR AİLE");
  EXPECT_EQ(direct.calculation, "KESME HESAPLARI");  // the result screen's title
  EXPECT_EQ(direct.inputs, (std::vector<AccountLine>{{"SAÇ KALINLIĞI", "1.5", "mm"},
                                                     {"1. K E N A R", "1", "mm"},
                                                     {"2. K E N A R", "3", "mm"}}));
  EXPECT_EQ(direct.results, (std::vector<AccountLine>{{"KESME KUVVETİ", "3", "kg"},
                                                      {"ORAN", ".3333333", ""}}));
  EXPECT_EQ(direct.time.year, 2026);
}

// The menu items on the way name the calculation: chosen through a
// sub-menu, its item says which one; after going back up, the sub-menu's
// item no longer counts, nor does a key that matched no item.
TEST(AccountOf, NamedByTheWayTheMenusWereWalked) {
  const std::vector<Account> seen = accounts_of(
      "12" "1" "-1\r4e8\r"  // the family, its sub-menu, the calculation there
      "2" "9" "1" "2\r1\r4\r"  // back to the family, a key of no item, the direct one
      "3" "1" "2" "1" "8\r1\r");  // the main menu, the same way down again
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].family, "BİR AİLE");
  EXPECT_EQ(seen[0].calculation, "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)");
  // A negative value keeps its sign, an exponent its form.
  EXPECT_EQ(seen[0].inputs, (std::vector<AccountLine>{{"1. K E N A R", "-1", "mm"},
                                                      {"2. K E N A R", "4E+08", "mm"}}));
  EXPECT_EQ(seen[0].results, (std::vector<AccountLine>{{"Kesme Boşluğu", "-2.5E-09", "mm"}}));
  EXPECT_EQ(seen[1].family, "BİR AİLE");
  EXPECT_EQ(seen[1].calculation, "KESME HESAPLARI");
  EXPECT_EQ(seen[2].calculation, "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)");
  EXPECT_EQ(seen[2].results, (std::vector<AccountLine>{{"Kesme Boşluğu", "8", "mm"}}));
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

// A force (a result in kg) also in kN: kg × 9.80665 ÷ 1000, to four
// significant digits, after its unit in the text and as a row of its own in
// the CSV. An input in kg stays as typed; other units get nothing.
TEST(Forces, AlsoInKilonewtons) {
  Account a = sample();
  a.family = "BÜKME KALIPLARI";
  a.calculation = "BÜKME KUVVETİ";
  a.inputs = {{"KESME KUVVETİ (KG)", "2112", "kg"}};
  // 2112 kg × 9.80665 = 20711.6448 N
  a.results = {{"BÜKME KUVVETİ", "2112", "kg"}, {"ORAN", "2112", ""}, {"Boy", "2112", "mm"}};
  EXPECT_EQ(text_block(a),
            "24.12.2026 05:07:09 · BÜKME KALIPLARI\n"
            "BÜKME KUVVETİ\n"
            "    KESME KUVVETİ (KG)  2112  kg\n"
            "  = BÜKME KUVVETİ       2112  kg (20.71 kN)\n"
            "  = ORAN                2112\n"
            "  = Boy                 2112  mm\n"
            "\n");
  const std::string row = "2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;";
  EXPECT_EQ(csv_block(a), row + "Girdi;KESME KUVVETİ (KG);2112;kg\r\n" +
                              row + "Sonuç;BÜKME KUVVETİ;2112;kg\r\n" +
                              row + "Sonuç;BÜKME KUVVETİ;20,71;kN\r\n" +
                              row + "Sonuç;ORAN;2112;\r\n" +
                              row + "Sonuç;Boy;2112;mm\r\n");

  // Worked by hand; the kN in the program's number form, as the kg is.
  const struct {
    const char* kg;
    const char* kn;
  } cases[] = {
      {"13440", "131.8"},        // 131.801376
      {"828.9601", "8.129"},     // 8.12930...
      {"1019.716", "10"},        // 9.99999... rounds up to 10.00
      {".5", "4.903E-03"},       // 0.004903325
      {"-4E+08", "-3.923E+06"},  // -3922660
      {"0", "0"},
  };
  for (const auto& c : cases) {
    a.inputs = {};
    a.results = {{"F", c.kg, "kg"}};
    EXPECT_NE(text_block(a).find(std::string(c.kg) + "  kg (" + c.kn + " kN)\n"), std::string::npos)
        << text_block(a);
    std::string kn = c.kn;
    std::replace(kn.begin(), kn.end(), '.', ',');
    EXPECT_NE(csv_block(a).find(";F;" + kn + ";kN\r\n"), std::string::npos) << csv_block(a);
  }
}

// The widest force beside the longest labels still fits the printed width.
TEST(Forces, KilonewtonsWithinThePrintedWidth) {
  Account a = sample();
  a.inputs = {{"ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE", "-1.234567E+38", "mm"}};
  a.results = {{"KIRANK MİLİ'NİN DEVİR SAYISI İLE ÇEKME KUVVETİ", "-3.402823E+38", "kg"}};
  const std::string text = text_block(a);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(columns(text.substr(start, end - start)), kRecordWidth) << text.substr(start, end - start);
  EXPECT_NE(text.find("-3.402823E+38  kg (-3.337E+36 kN)\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace kalip::shell
