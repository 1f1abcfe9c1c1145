// The account each family's result screen hands to the record, walked from
// the main menu on the fake terminal: the family, the title, every input and
// result with its printed text and unit, as the manual pages give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dies/tests/family_checks.h"
#include "shell/record.h"

namespace kalip::dies {
namespace {

using shell::Account;
using shell::AccountLine;

// The observer is told during the run, so it can note what the screen shows at that moment. The
// tests read both lists after the run has ended.
struct Accounts : shell::RecordObserver {
  // One copy for each call, in call order. The tests require exactly one entry for a run that
  // makes one calculation.
  std::vector<Account> seen;
  // Grows together with seen, so the same index in both lists belongs to the same calculation.
  std::vector<std::string> shown_time;  // the result header's time when told
  // Not owned. It must point at the rig's console before shell::run starts, because calculated
  // dereferences it without a null check.
  const Console* console = nullptr;
  // The header's time has to be read here, inside the call: by the end of the run the screen has
  // moved on to a menu and the time could no longer be compared.
  void calculated(const Account& a) override {
    seen.push_back(a);
    // Eight columns hold a time such as 05:07:09; the text is later compared with time_text of the
    // account's own time.
    shown_time.push_back(kalip::testing::text_at(console->screen(), 5, 69, 8));
  }
};

// One scripted run and the account it must produce. The expected values are the printed forms, not
// the typed ones: 0.8 is typed in the conical case and .8 is expected.
struct Case {
  // Two adjacent literals that the language joins into one string; the split only sets the menu
  // digits apart from the values. Menu digits take no Enter, while each value ends with \r. "12"
  // "2\r40\r..." thus picks item 1, then item 2, then types 2 as the first value.
  const char* keys;  // from the main menu: the menu digits and the typed values
  // The leading {} in each row leaves the time at its default, and the test never compares that
  // field with the run's time.
  Account account;   // without its time
};

// The results can be checked by hand. Cutting force: four edges of 40 make 160, times thickness 2,
// times 42, gives 13440, and the stripping force is a fifth of it, 2688. Bending: 100 x 2 x 40 x
// 0.22 = 1760. Conical drawing: the mean diameter 50 x 3.14 x 40 x 1 x 0.8 = 5024. Neutral radius:
// 5 - 0.4 x 2 = 4.2.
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

// Each case is played as a whole session through shell::run, so the menus, the prompts, the
// formula and the building of the account are all exercised together.
TEST(RecordAccount, EachFamilysCalculationFieldByField) {
  for (const Case& c : kCases) {
    // Puts the key script into each failure message, which tells the cases apart since they share
    // one loop.
    SCOPED_TRACE(c.keys);
    // A new rig for each case gives it its own console and numbers, so a value typed in one case
    // cannot turn up in the next.
    checks::Rig rig;
    Accounts accounts;
    // Has to come before the run, as the observer reads the screen through this pointer.
    accounts.console = &rig.console;
    // The whole session is queued in advance. When the script runs out the fake terminal throws
    // ScriptExhausted, and that is how the run is expected to end.
    rig.term.keys(c.keys);
    try {
      // The account is handed over before the keys run out, so it is already in accounts when the
      // exception leaves this call.
      shell::run(rig.console, rig.numbers, main_menu(), screens::Next::to(screens::Frame::MainMenu),
                 &accounts);
    } catch (const kalip::testing::ScriptExhausted&) {
      // back at a menu after the result's wait
    }
    // Fatal, because the next line indexes the first entry. Two entries would mean the same
    // calculation was reported twice. A failure here also ends the test, leaving the later cases
    // unrun.
    ASSERT_EQ(accounts.seen.size(), 1u);
    Account got = accounts.seen[0];
    EXPECT_EQ(got.family, c.account.family);
    EXPECT_EQ(got.calculation, c.account.calculation);
    // Compares the whole list: the number of lines, their order, and each line's label, printed
    // text and unit. Inputs left at 0, such as the fifth edge, must be listed too.
    EXPECT_EQ(got.inputs, c.account.inputs);
    // Order matters here as well: the cutting force comes before the stripping force.
    EXPECT_EQ(got.results, c.account.results);
    // The time is the one its result screen shows (the cutting force's
    // header has scrolled up by then).
    if (c.account.calculation != std::string("KESME HESAPLARI")) {
      // Ties the account to the screen: both must carry the same time, so a second reading of the
      // clock that gave a later second would fail here.
      EXPECT_EQ(time_text(got.time), accounts.shown_time[0]);
    }
    // This holds for every case, including the one whose header time is skipped above. A time
    // taken from the real clock would fail it in any other year.
    EXPECT_EQ(got.time.year, 2026);
  }
}

// The keys that reach `calc` from the main menu: the menu digits, by the
// first way through the menus.
std::string keys_to(const screens::Calculation& calc) {
  // A menu still to be searched, with the digits that lead to it from the main menu.
  struct Way {
    // Points to the program's own menu and is not owned; menus are told apart by this address.
    const screens::Menu* menu;
    // One digit for each level, so it is empty for the main menu itself.
    std::string keys;
  };
  // Works as a queue that is never popped: k walks along it while new menus are added at the end.
  // Menus are therefore searched level by level, and the first way found is also one of the
  // shortest.
  std::vector<Way> todo{{&main_menu(), ""}};
  // Holds each menu from the moment it is queued. The main menu is entered at the start, so an
  // item leading back to it is not queued again; without this list a circle of menus would keep
  // the search going forever.
  std::vector<const screens::Menu*> seen{&main_menu()};
  // The size is read anew on each pass because the body adds to the list. The loop ends when every
  // menu that can be reached has been searched.
  for (std::size_t k = 0; k < todo.size(); ++k) {
    const Way way = todo[k];
    for (std::size_t i = 0; i < way.menu->choices.size(); ++i) {
      const screens::Next& n = way.menu->choices[i];
      // The item at index 0 is chosen with '1', so this fits menus of at most nine items. From the
      // main menu, index 0 and then index 1 give "12", the keys of the cutting force.
      const std::string keys = way.keys + static_cast<char>('1' + i);
      // Compares addresses, not names, since several calculations may show the same title. The
      // pointers from calculations() must therefore be to the very objects the menus use.
      if (n.kind == screens::Next::Kind::Input && n.calc == &calc) return keys;
      // Only items that open a menu not yet queued are followed. Any other kind of item that is
      // not the wanted calculation is passed over.
      if (n.kind == screens::Next::Kind::Menu &&
          std::find(seen.begin(), seen.end(), n.menu) == seen.end()) {
        seen.push_back(n.menu);
        todo.push_back({n.menu, keys});
      }
    }
  }
  // No menu leads to the calculation. An empty string cannot be mistaken for a way, since a found
  // one has at least one digit; the caller asserts on it.
  return "";
}

// The record of every calculation below; each force (a result in kg) also
// in kN.
const char* const kEveryText = R"(24.12.2026 05:07:09 · KESME KALIPLARI
KESME HESAPLARI
    SAÇ KALINLIĞI            7  mm
    1. K E N A R             2  mm
    2. K E N A R            30  mm
    3. K E N A R            .8  mm
    4. K E N A R            15  mm
    5. K E N A R             4  mm
    TOPLAM  K E N A R       60  mm
  = KESME KUVVETİ      32869.2  kg (322.3 kN)
  = SIYIRMA KUVVETİ    6573.84  kg (64.47 kN)

24.12.2026 05:07:09 · BÜKME KALIPLARI
BÜKME KUVVETİ
    1. KENAR            7  mm
    2. KENAR            2  mm
    3. KENAR           30  mm
    4. KENAR           .8  mm
    5. KENAR           15  mm
    TOPLAM KENAR        4  mm
    SAÇ KALINLIĞI      60  mm
    ÇEKME DAYANIMI     25  kg/mm²
  = BÜKME KUVVETİ   19404  kg (190.3 kN)

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME SAYISI
    ÇEKİLECEK YÜKSEKLİK         7  mm
    ÇEKİLECEK ÇAP               2  mm
  = Çekme Sayısı         3.608247

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME BOŞLUĞU
    SAÇ KALINLIĞI         7  mm
  = Çekme Boşluğu  7.585662  mm

24.12.2026 05:07:09 · ÇEKME KALIPLARI
SAÇI TUTMA KUVVETİ
    PUL ÇAPI     (CM)         7  cm
    ZIMBA ÇAPI   (CM)         2  cm
    YÜZEY BASINCI(KG)        30  kg/cm²
  = Saçı Tutma Kuvveti  1059.75  kg (10.39 kN)

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME HIZI
    KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)                    7  dev/dak
    ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN
    MESAFE                                                    2  mm
    KURS YÜKSEKLİĞİ                                          30  mm
  = Çekme Hızı (MM/SN)                                 5.500236  mm/s

24.12.2026 05:07:09 · ÇEKME KALIPLARI
İLKEL AÇILIM
    İSTENEN ÇAP               7  mm
    İSTENEN YÜKSEKLİK         2  mm
  = İlkel Açılım       10.24695  mm

24.12.2026 05:07:09 · KENARLAMA KALIPLARI
KENARLAMA KUVVETİ
    SAÇ KALINLIĞI                    7  mm
    ORTALAMA KENARLAMA ÇAPI          2  mm
    DELME ÇAPI                      30  mm
    ÇEKME DAYANIMI                  .8  kg/mm²
  = KENARLAMA KUVVETİ        -324.9524  kg (-3.187 kN)

24.12.2026 05:07:09 · YUVARLAMA KALIPLARI
TARAFSIZ EKSEN RADÜSÜ
    DIŞ BÜKÜM RADÜSÜ         7  mm
    KATSAYI                  2
    SAÇ KALINLIĞI           30  mm
  = TARAFSIZ EKSEN RADÜSÜ  -53  mm

24.12.2026 05:07:09 · YUVARLAMA KALIPLARI
AÇILIM BOYU
    YUVARLAMAYA GİREN PARÇA BOYU     7  mm
    YUVARLAMAYA GİRMEYEN PARÇA BOYU  2  mm
  = AÇILIM BOYU                      9  mm

24.12.2026 05:07:09 · YUVARLAMA KALIPLARI
YUVARLAMA KUVVETİ
    YUVARLAMA GENİŞLİĞİ      7  mm
    TARAFSIZ EKSEN RADÜSÜ    2  mm
    SAÇ KALINLIĞI           30  mm
    ÇEKME DAYANIMI          .8  kg/mm²
  = YUVARLAMA KUVVETİ      700  kg (6.865 kN)

24.12.2026 05:07:09 · YUVARLAMA KALIPLARI
YUVARLAMAYA GİREN BOY
    TARAFSIZ EKSEN RADÜSÜ         7  mm
    YUVARLAMA AÇISI               2  °
  = YUVARLAMAYA GİREN BOY  .2442222  mm

24.12.2026 05:07:09 · KESME KALIPLARI
KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)
    KESME MUKAVEMETİ (KG/MM²)             7  kg/mm²
    SAÇ KALINLIĞI                         2  mm
  = Kesme Boşluğu              2.645751E-02  mm

24.12.2026 05:07:09 · KESME KALIPLARI
KESME BOŞLUĞU (3mm'den Büyük Saçlar için)
    KESME MUKAVEMETİ (KG/MM²)             7  kg/mm²
    SAÇ KALINLIĞI                         2  mm
  = Kesme Boşluğu              3.938862E-02  mm

24.12.2026 05:07:09 · KESME KALIPLARI
ZIMBA BOYU (Zımba Burç İçinde Değilse)
    KESME KUVVETİ (KG)                        7  kg
    ELASTİKİYET MODÜLÜ (21500 KG/MM²)         2  kg/mm²
    ATALET MOMENTİ (MM4)                     30  mm⁴
  = Zımba Boyu                         9.192979  mm

24.12.2026 05:07:09 · KESME KALIPLARI
ZIMBA BOYU (Zımba Burç İçinde İse)
    KESME KUVVETİ (KG)                        7  kg
    ELASTİKİYET MODÜLÜ (21500 KG/MM²)         2  kg/mm²
    ATALET MOMENTİ (MM4)                     30  mm⁴
  = Zımba Boyu                         13.00084  mm

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA)
    ZIMBA ÇAPI             7  mm
    SAÇ KALINLIĞI          2  mm
    ÇEKME DAYANIMI        30  kg/mm²
  = Çekme Kuvveti   870.4081  kg (8.536 kN)

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA)
    KISA KENAR           7  mm
    UZUN KENAR           2  mm
    KÖŞE RADÜSÜ         30  mm
    ÇEKME DAYANIMI      .8  kg/mm²
    SAÇ KALINLIĞI       15  mm
    KAT SAYI             4
  = Çekme Kuvveti   9907.2  kg (97.16 kN)

24.12.2026 05:07:09 · ÇEKME KALIPLARI
ÇEKME KUVVETİ (KONİK PARÇALARDA)
    KÜÇÜK ÇAP            7  mm
    BÜYÜK ÇAP            2  mm
    ÇEKME DAYANIMI      30  kg/mm²
    SAÇ KALINLIĞI       .8  mm
    KAT SAYI            15
  = Çekme Kuvveti   5086.8  kg (49.88 kN)

)";

// The same in CSV, with LF for the CR LF that ends every row.
const char* const kEveryCsv = R"(2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;SAÇ KALINLIĞI;7;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;1. K E N A R;2;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;2. K E N A R;30;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;3. K E N A R;,8;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;4. K E N A R;15;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;5. K E N A R;4;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Girdi;TOPLAM  K E N A R;60;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Sonuç;KESME KUVVETİ;32869,2;kg
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Sonuç;KESME KUVVETİ;322,3;kN
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Sonuç;SIYIRMA KUVVETİ;6573,84;kg
2026-12-24 05:07:09;KESME KALIPLARI;KESME HESAPLARI;Sonuç;SIYIRMA KUVVETİ;64,47;kN
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;1. KENAR;7;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;2. KENAR;2;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;3. KENAR;30;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;4. KENAR;,8;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;5. KENAR;15;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;TOPLAM KENAR;4;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;SAÇ KALINLIĞI;60;mm
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;ÇEKME DAYANIMI;25;kg/mm²
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;19404;kg
2026-12-24 05:07:09;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;190,3;kN
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK YÜKSEKLİK;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK ÇAP;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME SAYISI;Sonuç;Çekme Sayısı;3,608247;
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME BOŞLUĞU;Girdi;SAÇ KALINLIĞI;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME BOŞLUĞU;Sonuç;Çekme Boşluğu;7,585662;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;SAÇI TUTMA KUVVETİ;Girdi;PUL ÇAPI     (CM);7;cm
2026-12-24 05:07:09;ÇEKME KALIPLARI;SAÇI TUTMA KUVVETİ;Girdi;ZIMBA ÇAPI   (CM);2;cm
2026-12-24 05:07:09;ÇEKME KALIPLARI;SAÇI TUTMA KUVVETİ;Girdi;YÜZEY BASINCI(KG);30;kg/cm²
2026-12-24 05:07:09;ÇEKME KALIPLARI;SAÇI TUTMA KUVVETİ;Sonuç;Saçı Tutma Kuvveti;1059,75;kg
2026-12-24 05:07:09;ÇEKME KALIPLARI;SAÇI TUTMA KUVVETİ;Sonuç;Saçı Tutma Kuvveti;10,39;kN
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME HIZI;Girdi;KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK);7;dev/dak
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME HIZI;Girdi;ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME HIZI;Girdi;KURS YÜKSEKLİĞİ;30;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME HIZI;Sonuç;Çekme Hızı (MM/SN);5,500236;mm/s
2026-12-24 05:07:09;ÇEKME KALIPLARI;İLKEL AÇILIM;Girdi;İSTENEN ÇAP;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;İLKEL AÇILIM;Girdi;İSTENEN YÜKSEKLİK;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;İLKEL AÇILIM;Sonuç;İlkel Açılım;10,24695;mm
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;SAÇ KALINLIĞI;7;mm
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ORTALAMA KENARLAMA ÇAPI;2;mm
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;DELME ÇAPI;30;mm
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ÇEKME DAYANIMI;,8;kg/mm²
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;-324,9524;kg
2026-12-24 05:07:09;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;-3,187;kN
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;DIŞ BÜKÜM RADÜSÜ;7;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;KATSAYI;2;
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;SAÇ KALINLIĞI;30;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Sonuç;TARAFSIZ EKSEN RADÜSÜ;-53;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;AÇILIM BOYU;Girdi;YUVARLAMAYA GİREN PARÇA BOYU;7;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;AÇILIM BOYU;Girdi;YUVARLAMAYA GİRMEYEN PARÇA BOYU;2;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;AÇILIM BOYU;Sonuç;AÇILIM BOYU;9;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Girdi;YUVARLAMA GENİŞLİĞİ;7;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Girdi;TARAFSIZ EKSEN RADÜSÜ;2;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Girdi;SAÇ KALINLIĞI;30;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Girdi;ÇEKME DAYANIMI;,8;kg/mm²
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Sonuç;YUVARLAMA KUVVETİ;700;kg
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMA KUVVETİ;Sonuç;YUVARLAMA KUVVETİ;6,865;kN
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMAYA GİREN BOY;Girdi;TARAFSIZ EKSEN RADÜSÜ;7;mm
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMAYA GİREN BOY;Girdi;YUVARLAMA AÇISI;2;°
2026-12-24 05:07:09;YUVARLAMA KALIPLARI;YUVARLAMAYA GİREN BOY;Sonuç;YUVARLAMAYA GİREN BOY;,2442222;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;KESME MUKAVEMETİ (KG/MM²);7;kg/mm²
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;SAÇ KALINLIĞI;2;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Sonuç;Kesme Boşluğu;2,645751E-02;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'den Büyük Saçlar için);Girdi;KESME MUKAVEMETİ (KG/MM²);7;kg/mm²
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'den Büyük Saçlar için);Girdi;SAÇ KALINLIĞI;2;mm
2026-12-24 05:07:09;KESME KALIPLARI;KESME BOŞLUĞU (3mm'den Büyük Saçlar için);Sonuç;Kesme Boşluğu;3,938862E-02;mm
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde Değilse);Girdi;KESME KUVVETİ (KG);7;kg
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde Değilse);Girdi;ELASTİKİYET MODÜLÜ (21500 KG/MM²);2;kg/mm²
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde Değilse);Girdi;ATALET MOMENTİ (MM4);30;mm⁴
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde Değilse);Sonuç;Zımba Boyu;9,192979;mm
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde İse);Girdi;KESME KUVVETİ (KG);7;kg
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde İse);Girdi;ELASTİKİYET MODÜLÜ (21500 KG/MM²);2;kg/mm²
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde İse);Girdi;ATALET MOMENTİ (MM4);30;mm⁴
2026-12-24 05:07:09;KESME KALIPLARI;ZIMBA BOYU (Zımba Burç İçinde İse);Sonuç;Zımba Boyu;13,00084;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA);Girdi;ZIMBA ÇAPI;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA);Girdi;SAÇ KALINLIĞI;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA);Girdi;ÇEKME DAYANIMI;30;kg/mm²
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA);Sonuç;Çekme Kuvveti;870,4081;kg
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (SİLİNİDİRİK PARÇALARDA);Sonuç;Çekme Kuvveti;8,536;kN
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;KISA KENAR;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;UZUN KENAR;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;KÖŞE RADÜSÜ;30;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;ÇEKME DAYANIMI;,8;kg/mm²
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;SAÇ KALINLIĞI;15;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Girdi;KAT SAYI;4;
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Sonuç;Çekme Kuvveti;9907,2;kg
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (DİKDÖRTGEN PARÇALARDA);Sonuç;Çekme Kuvveti;97,16;kN
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Girdi;KÜÇÜK ÇAP;7;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Girdi;BÜYÜK ÇAP;2;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Girdi;ÇEKME DAYANIMI;30;kg/mm²
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Girdi;SAÇ KALINLIĞI;,8;mm
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Girdi;KAT SAYI;15;
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Sonuç;Çekme Kuvveti;5086,8;kg
2026-12-24 05:07:09;ÇEKME KALIPLARI;ÇEKME KUVVETİ (KONİK PARÇALARDA);Sonuç;Çekme Kuvveti;49,88;kN
)";

// Lets the expected CSV be written as a raw string with plain line ends. "a\nb" becomes "a\r\nb".
// The input must hold no CR LF already, or the CR would be doubled.
std::string crlf(std::string_view lf) {
  std::string out;
  // Works byte by byte, which leaves the Turkish letters whole: in UTF-8 no byte of a multi-byte
  // character equals '\n'. Both branches build a std::string because the conditional needs one
  // common type.
  for (const char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Every calculation, reached from the main menu and given the same typed
// values, makes the record below, in text and CSV: a change to the record's
// lines of any calculation shows here.
TEST(RecordAccount, EveryCalculationsBlocksInTextAndCsv) {
  // Given out by prompt position, whatever the prompt means: 60 is the total edge in cutting but
  // the thickness in bending. There are eight, as many as the bending force asks for, so a
  // calculation with more prompts needs this list extended. The .8 has no leading zero and shows
  // how a fraction comes out: .8 in text and ,8 in CSV.
  const char* const typed[] = {"7", "2", "30", ".8", "15", "4", "60", "25"};
  // Both gather the blocks of all calculations, so the order of calculations() is part of what is
  // checked: moving an entry there changes the expected texts.
  std::string text, csv;
  for (const screens::Calculation* calc : calculations()) {
    SCOPED_TRACE(calc->name);
    // The way is searched for rather than written down, so a calculation moved to another menu
    // item is still reached.
    std::string keys = keys_to(*calc);
    // Without menu digits the typed values would be taken as menu choices and the run would go
    // astray, so the test stops here.
    ASSERT_FALSE(keys.empty());
    // Adds as many values as there are prompts. For the number of draws, with two prompts, the
    // script is "31" followed by "7\r2\r".
    for (std::size_t k = 0; k < calc->prompts.size(); ++k) keys += std::string(typed[k]) + "\r";
    // The numbers start afresh for every calculation, so the blocks do not depend on which
    // calculation ran before.
    checks::Rig rig;
    Accounts accounts;
    accounts.console = &rig.console;
    rig.term.keys(keys);
    try {
      // The real menus and screens are run, not the formula alone, so the account holds the values
      // as the prompts took them in.
      shell::run(rig.console, rig.numbers, main_menu(), screens::Next::to(screens::Frame::MainMenu),
                 &accounts);
    } catch (const kalip::testing::ScriptExhausted&) {
    }
    // Guards the indexing below, and makes sure that each calculation adds exactly one block to
    // each text.
    ASSERT_EQ(accounts.seen.size(), 1u);
    Account a = accounts.seen[0];
    // Replaces the run's time with a fixed one so the blocks can be compared as constants. The
    // one-digit hour, minute and second show the padding, 05:07:09. The day 24 cannot be taken for
    // a month, which tells the text's 24.12.2026 from the CSV's 2026-12-24. The last field, 40,
    // appears in neither.
    a.time = LocalTime{2026, 12, 24, 5, 7, 9, 40};
    // A force gets its kN value on the same line, rounded to four digits: 32869.2 kg x 9.80665 /
    // 1000 = 322.337, printed as 322.3.
    text += shell::text_block(a);
    // Made from the same account, but laid out differently: the kN value gets a row of its own,
    // decimals take a comma, and the long drawing-speed label that the text breaks over two lines
    // stays in one field.
    csv += shell::csv_block(a);
  }
  // Compared once after the loop, so a single wrong line is reported against the whole text. The
  // text's lines end in plain LF and need no conversion.
  EXPECT_EQ(text, kEveryText);
  // Here the line ends are checked too: a row ended by LF alone would not match.
  EXPECT_EQ(csv, crlf(kEveryCsv));
}

// Every prompt and every result of every calculation names its unit ("" for
// a plain number): none was forgotten in a table.
TEST(RecordAccount, EveryValueHasAUnitDeclared) {
  // Walks the tables directly without running any screen, so a missing unit is found even where no
  // example types that value.
  for (const screens::Calculation* calc : calculations()) {
    SCOPED_TRACE(calc->name);
    // Null is what counts as undeclared. An empty string passes, as it must for plain numbers such
    // as KATSAYI.
    for (const screens::Prompt& p : calc->prompts) EXPECT_NE(p.unit, nullptr) << p.text;
    // A result box also has lines without a value; those have nothing to measure and are passed
    // over.
    for (const screens::ResultLine& l : calc->result_box)
      if (l.value) {
        // Checks every value in the box, so both results of the cutting force need a unit.
        EXPECT_NE(l.unit, nullptr) << l.text;
      }
  }
}

// With no observer the screens are those of a run without a record.
TEST(RecordAccount, NoObserverSameFrames) {
  // Plays one fixed session and returns each frame it drew. The observer is the only thing that
  // differs between the two calls, so any difference in the frames comes from it.
  const auto frames = [](Accounts* observer) {
    // Each call has its own rig, so both sessions start from the same state and the second
    // inherits nothing from the first.
    checks::Rig rig;
    // Needed only with an observer, whose calculated reads the screen through this pointer.
    if (observer) observer->console = &rig.console;
    // Switched on before the run so that the frames are kept from the start.
    rig.term.record_frames = true;
    // The flanging example from the cases above. It goes through to a result, so the run with an
    // observer includes the moment when the account is handed over.
    rig.term.keys("41" "1\r20\r10\r40\r");
    try {
      shell::run(rig.console, rig.numbers, main_menu(), screens::Next::to(screens::Frame::MainMenu),
                 observer);
    } catch (const kalip::testing::ScriptExhausted&) {
    }
    // Returned by value, since the rig and its terminal end with this call.
    return rig.term.frames;
  };
  Accounts accounts;
  // The pointer set in accounts is good only during this call, as the rig it points into is gone
  // afterwards; from here on only the frames are used.
  const auto with = frames(&accounts);
  // A null observer is a permitted argument of shell::run and stands for a run without a record.
  const auto without = frames(nullptr);
  // Checked first and fatal, because the loop uses one index for both lists. An extra or missing
  // frame is already a difference.
  ASSERT_EQ(with.size(), without.size());
  // Compares cell by cell, with rows and columns counted from 1. The first difference ends the
  // test and names its frame and row, instead of flooding the output with one failure for each
  // cell.
  for (std::size_t k = 0; k < with.size(); ++k)
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int col = 1; col <= Screen::kCols; ++col)
        ASSERT_EQ(with[k].at(r, col), without[k].at(r, col)) << "frame " << k << " row " << r;
}

}  // namespace
}  // namespace kalip::dies
