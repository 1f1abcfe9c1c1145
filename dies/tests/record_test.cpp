// The account each family's result screen hands to the record, walked from
// the main menu on the fake terminal: the family, the title, every input and
// result with its printed text and unit, as the manual pages give them.
#include <gtest/gtest.h>

#include "dies/tests/family_checks.h"
#include "shell/record.h"

namespace kalip::dies {
namespace {

using shell::Account;
using shell::AccountLine;

struct Accounts : shell::RecordObserver {
  std::vector<Account> seen;
  std::vector<std::string> shown_time;  // the result header's time when told
  const Console* console = nullptr;
  void calculated(const Account& a) override {
    seen.push_back(a);
    shown_time.push_back(kalip::testing::text_at(console->screen(), 5, 69, 8));
  }
};

struct Case {
  const char* keys;  // from the main menu: the menu digits and the typed values
  Account account;   // without its time
};

const Case kCases[] = {
    {"111" "36\r2\r",
     {{},
      "KESME KALIPLARI",
      "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)",
      {{"KESME MUKAVEMETİ (KG/MM²)", "36", "kg/mm²"}, {"SAÇ KALINLIĞI", "2", "mm"}},
      {{"Kesme Boşluğu", ".06", "mm"}}}},
    {"12" "2\r40\r40\r40\r40\r0\r0\r",
     {{},
      "KESME KALIPLARI",
      "KESME HESAPLARI",
      {{"SAÇ KALINLIĞI", "2", "mm"},
       {"1. K E N A R", "40", "mm"},
       {"2. K E N A R", "40", "mm"},
       {"3. K E N A R", "40", "mm"},
       {"4. K E N A R", "40", "mm"},
       {"5. K E N A R", "0", "mm"},
       {"TOPLAM  K E N A R", "0", "mm"}},
      {{"KESME KUVVETİ", "13440", "kg"}, {"SIYIRMA KUVVETİ", "2688", "kg"}}}},
    {"132" "13440\r21500\r490.87\r",
     {{},
      "KESME KALIPLARI",
      "ZIMBA BOYU (Zımba Burç İçinde İse)",
      {{"KESME KUVVETİ (KG)", "13440", "kg"},
       {"ELASTİKİYET MODÜLÜ (21500 KG/MM²)", "21500", "kg/mm²"},
       {"ATALET MOMENTİ (MM4)", "490.87", "mm⁴"}},
      {{"Zımba Boyu", "124.4364", "mm"}}}},
    {"21" "100\r0\r0\r0\r0\r0\r2\r40\r",
     {{},
      "BÜKME KALIPLARI",
      "BÜKME KUVVETİ",
      {{"1. KENAR", "100", "mm"},
       {"2. KENAR", "0", "mm"},
       {"3. KENAR", "0", "mm"},
       {"4. KENAR", "0", "mm"},
       {"5. KENAR", "0", "mm"},
       {"TOPLAM KENAR", "0", "mm"},
       {"SAÇ KALINLIĞI", "2", "mm"},
       {"ÇEKME DAYANIMI", "40", "kg/mm²"}},
      {{"BÜKME KUVVETİ", "1760", "kg"}}}},
    {"35" "40\r20\r100\r",
     {{},
      "ÇEKME KALIPLARI",
      "ÇEKME HIZI",
      {{"KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)", "40", "dev/dak"},
       {"ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE", "20", "mm"},
       {"KURS YÜKSEKLİĞİ", "100", "mm"}},
      {{"Çekme Hızı (MM/SN)", "168", "mm/s"}}}},
    {"333" "40\r60\r40\r1\r0.8\r",
     {{},
      "ÇEKME KALIPLARI",
      "ÇEKME KUVVETİ (KONİK PARÇALARDA)",
      {{"KÜÇÜK ÇAP", "40", "mm"},
       {"BÜYÜK ÇAP", "60", "mm"},
       {"ÇEKME DAYANIMI", "40", "kg/mm²"},
       {"SAÇ KALINLIĞI", "1", "mm"},
       {"KAT SAYI", ".8", ""}},
      {{"Çekme Kuvveti", "5024", "kg"}}}},
    {"34" "10\r6\r25\r",
     {{},
      "ÇEKME KALIPLARI",
      "SAÇI TUTMA KUVVETİ",
      {{"PUL ÇAPI     (CM)", "10", "cm"},
       {"ZIMBA ÇAPI   (CM)", "6", "cm"},
       {"YÜZEY BASINCI(KG)", "25", "kg/cm²"}},
      {{"Saçı Tutma Kuvveti", "1256", "kg"}}}},
    {"41" "1\r20\r10\r40\r",
     {{},
      "KENARLAMA KALIPLARI",
      "KENARLAMA KUVVETİ",
      {{"SAÇ KALINLIĞI", "1", "mm"},
       {"ORTALAMA KENARLAMA ÇAPI", "20", "mm"},
       {"DELME ÇAPI", "10", "mm"},
       {"ÇEKME DAYANIMI", "40", "kg/mm²"}},
      {{"KENARLAMA KUVVETİ", "828.9601", "kg"}}}},
    // The coefficient lives in the menu choice's cell: the account shows
    // what was typed, not the menu key.
    {"51" "5\r0.4\r2\r",
     {{},
      "YUVARLAMA KALIPLARI",
      "TARAFSIZ EKSEN RADÜSÜ",
      {{"DIŞ BÜKÜM RADÜSÜ", "5", "mm"}, {"KATSAYI", ".4", ""}, {"SAÇ KALINLIĞI", "2", "mm"}},
      {{"TARAFSIZ EKSEN RADÜSÜ", "4.2", "mm"}}}},
    {"54" "10\r90\r",
     {{},
      "YUVARLAMA KALIPLARI",
      "YUVARLAMAYA GİREN BOY",
      {{"TARAFSIZ EKSEN RADÜSÜ", "10", "mm"}, {"YUVARLAMA AÇISI", "90", "°"}},
      {{"YUVARLAMAYA GİREN BOY", "15.7", "mm"}}}},
};

TEST(RecordAccount, EachFamilysCalculationFieldByField) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    checks::Rig rig;
    Accounts accounts;
    accounts.console = &rig.console;
    rig.term.keys(c.keys);
    try {
      shell::run(rig.console, rig.numbers, main_menu(), screens::Next::to(screens::Frame::MainMenu),
                 &accounts);
    } catch (const kalip::testing::ScriptExhausted&) {
      // back at a menu after the result's wait
    }
    ASSERT_EQ(accounts.seen.size(), 1u);
    Account got = accounts.seen[0];
    EXPECT_EQ(got.family, c.account.family);
    EXPECT_EQ(got.calculation, c.account.calculation);
    EXPECT_EQ(got.inputs, c.account.inputs);
    EXPECT_EQ(got.results, c.account.results);
    // The time is the one its result screen shows (the cutting force's
    // header has scrolled up by then).
    if (c.account.calculation != std::string("KESME HESAPLARI")) {
      EXPECT_EQ(time_text(got.time), accounts.shown_time[0]);
    }
    EXPECT_EQ(got.time.year, 2026);
  }
}

// Every prompt and every result of every calculation names its unit ("" for
// a plain number): none was forgotten in a table.
TEST(RecordAccount, EveryValueHasAUnitDeclared) {
  for (const screens::Calculation* calc : calculations()) {
    SCOPED_TRACE(calc->name);
    for (const screens::Prompt& p : calc->prompts) EXPECT_NE(p.unit, nullptr) << p.text;
    for (const screens::ResultLine& l : calc->result_box)
      if (l.value) {
        EXPECT_NE(l.unit, nullptr) << l.text;
      }
  }
}

// With no observer the screens are those of a run without a record.
TEST(RecordAccount, NoObserverSameFrames) {
  const auto frames = [](Accounts* observer) {
    checks::Rig rig;
    if (observer) observer->console = &rig.console;
    rig.term.record_frames = true;
    rig.term.keys("41" "1\r20\r10\r40\r");
    try {
      shell::run(rig.console, rig.numbers, main_menu(), screens::Next::to(screens::Frame::MainMenu),
                 observer);
    } catch (const kalip::testing::ScriptExhausted&) {
    }
    return rig.term.frames;
  };
  Accounts accounts;
  const auto with = frames(&accounts);
  const auto without = frames(nullptr);
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t k = 0; k < with.size(); ++k)
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int col = 1; col <= Screen::kCols; ++col)
        ASSERT_EQ(with[k].at(r, col), without[k].at(r, col)) << "frame " << k << " row " << r;
}

}  // namespace
}  // namespace kalip::dies
