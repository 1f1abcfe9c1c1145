// The whole system at once: every screen walked through in one run, the
// tables' links checked, and a long run of transitions that must not grow.
#include <gtest/gtest.h>
#include <malloc.h>

#include <set>

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "dies/main_menu.h"
#include "shell/pieces.h"
#include "shell/tests/screen_check.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kalip::testing {
namespace {

// Bytes the heap has handed out and not taken back; the sanitizer's
// allocator keeps its own count.
std::size_t heap_in_use() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) used += entry._size;
  return used;
#else
  return mallinfo2().uordblks;
#endif
}

using screens::Calculation;
using screens::Frame;
using screens::Menu;
using screens::Next;

// Menus and calculations, compared as sets.
struct Reachable {
  std::set<const Menu*> menus;
  std::set<const Calculation*> calcs;
};

const Menu* menu_of(const Next& n) {
  if (n.kind == Next::Kind::Menu) return n.menu;
  if (n.kind == Next::Kind::Frame && n.frame == Frame::MainMenu) return &dies::main_menu();
  return nullptr;
}

// Every menu and calculation the main menu leads to, as the families' own
// list has them.
Reachable reachable() {
  Reachable r;
  r.menus.insert(dies::menus().begin(), dies::menus().end());
  r.calcs.insert(dies::calculations().begin(), dies::calculations().end());
  return r;
}

TEST(ScreenTables, EveryScreenIsReachedAndLinksBack) {
  const Reachable r = reachable();
  // The main menu, five family menus and three sub-menus; 19 calculations.
  EXPECT_EQ(r.menus.size(), 9u);
  EXPECT_EQ(r.calcs.size(), 19u);
  for (const Calculation* c : r.calcs) {
    SCOPED_TRACE(c->name);
    // A result goes back to the menu the calculation was chosen from.
    ASSERT_NE(c->back, nullptr);
    EXPECT_TRUE(r.menus.contains(c->back));
    bool chosen_there = false;
    for (const Next& n : c->back->choices) chosen_there |= n == Next::input(*c);
    EXPECT_TRUE(chosen_there);
    EXPECT_FALSE(c->prompts.empty());
    int values = 0;
    for (const screens::ResultLine& l : c->result_box) values += l.value != nullptr;
    EXPECT_GE(values, 1);
  }
  for (const Menu* m : r.menus) {
    SCOPED_TRACE(m->name);
    // n items take 2n + 1 rows; the title box has three.
    EXPECT_EQ(m->items.size(), 2 * m->choices.size() + 1);
    EXPECT_EQ(m->title.size(), 3u);
    // The last item leads up: sub-menus to their family, families to the
    // main menu, the main menu to the closing screen.
    const Next& last = m->choices.back();
    if (m == &dies::main_menu()) {
      EXPECT_EQ(last, Next::to(Frame::Closing));
    } else {
      EXPECT_NE(menu_of(last), nullptr);
    }
  }
}

// One step of the walk: the keys given to the screen, and texts that the
// screen shows when it has named the next one.
struct Step {
  const char* keys;
  std::vector<Placed> texts;
};

class Walk : public ScreenTest {
 protected:
  Walk() : ScreenTest(dies::main_menu()) {}
};

TEST_F(Walk, ThroughEveryScreen) {
  const std::vector<Step> walk = {
      {"x", {}},  // opening screen
      // Main menu -> cutting.
      {"1", {{5, 26, "║     KALIP  HESAPLARI    ║"}, {8, 26, "║ 1 ║ KESME KALIPLARI     ║"}}},
      {"1", {{6, 26, "║    KESME KALIPLARI     ║"}, {9, 26, "║ 1 ║ KESME BOŞLUĞU      ║"}}},
      {"1", {{6, 26, "║    KESME BOŞLUĞU       ║"}, {12, 26, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"}}},
      {"36\r2\r", {{8, 26, "║ KESME BOŞLUĞU ║"}, {11, 26, "KESME MUKAVEMETİ (KG/MM²) :36"}}},
      {"", {{11, 26, "║ Kesme Boşluğu : ║ .06 "}, {23, 25, "DEVAM İÇİN BİR TUŞA BASINIZ"}}},
      {"2", {{14, 26, "║ 2 ║ 3mm'den Büyük Saçlar için ║"}}},
      {"36\r4\r", {{12, 26, "SAÇ KALINLIĞI             :4"}}},
      {"", {{11, 26, "║ Kesme Boşluğu : ║ .179325 "}}},
      {"3", {{16, 26, "║ 3 ║   A N A  M E N Ü          ║"}}},
      {"2", {{11, 26, "║ 2 ║ KESME KUVVETİ      ║"}}},
      {"2\r10\r20\r30\r40\r50\r0\r",
       {{8, 26, "║  KESME HESAPLARI  ║"}, {17, 26, "TOPLAM  K E N A R :0"}}},
      {"",
       {{8, 26, "║   KESME HESAPLARI   ║"},
        {11, 26, "║ KESME KUVVETİ  :   ║ 12600 "},
        {13, 26, "║ SIYIRMA KUVVETİ:   ║ 2520 "},
        {25, 25, "LÜTFEN BEKLEYİNİZ"}}},
      {"3", {{13, 26, "║ 3 ║ ZIMBA BOYU         ║"}}},
      {"1", {{6, 26, "║   ZIMBA BOYU   ║"}, {12, 26, "║ 1 ║ Zımba Burç İçinde Değilse ║"}}},
      {"10000\r21500\r100\r",
       {{8, 26, "║ ZIMBA BOYU    ║"}, {12, 26, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :? 21500"}}},
      {"", {{8, 26, "║ ZIMBA BOYU ║"}, {11, 26, "║ Zımba Boyu  : ║ 46.04144 "}}},
      {"2", {{14, 26, "║ 2 ║ Zımba Burç İçinde İse     ║"}}},
      {"10000\r21500\r100\r", {{8, 26, "║ ZIMBA BOYU ║"}, {13, 26, "ATALET MOMENTİ (MM4) :? 100"}}},
      {"", {{11, 26, "║ Zımba Boyu  : ║ 65.11243 "}}},
      {"3", {}},  // punch-length menu -> cutting menu
      {"4", {{15, 26, "║ 4 ║ A N A  M E N Ü     ║"}}},
      // Main menu -> bending.
      {"2", {{10, 26, "║ 2 ║ BÜKME KALIPLARI     ║"}}},
      {"1", {{8, 26, "║    BÜKME KALIPLARI     ║"}, {11, 26, "║ 1 ║ BÜKME KUVVETİ       ║"}}},
      {"10\r20\r30\r0\r0\r60\r2\r40\r",
       {{8, 26, "║ BÜKME KUVVETİ ║"}, {19, 26, "ÇEKME DAYANIMI          :? 40"}}},
      {"", {{11, 26, "║ BÜKME KUVVETİ: ║ 2112 "}}},
      {"2", {{13, 26, "║ 2 ║ A N A  M E N Ü      ║"}}},
      // Main menu -> drawing.
      {"3", {{12, 26, "║ 3 ║ ÇEKME KALIPLARI     ║"}}},
      {"1",
       {{5, 26, "║     ÇEKME KALIPLARI     ║"},
        {8, 26, "║ 1 ║ ÇEKME SAYISI       ║"},
        {23, 26, "S E Ç İ M İ N İ Z  [ ]"}}},
      {"100\r50\r", {{8, 26, "║ ÇEKME SAYISI ║"}, {12, 26, "ÇEKİLECEK ÇAP        :? 50"}}},
      {"", {{11, 26, "║ Çekme Sayısı : ║ 2.061856 "}}},
      {"2", {{10, 26, "║ 2 ║ ÇEKME BOŞLUĞU      ║"}}},
      {"1\r", {{8, 26, "║ ÇEKME BOŞLUĞU ║"}, {12, 26, "SAÇ KALINLIĞI :? 1"}}},
      {"", {{11, 26, "║ Çekme Boşluğu : ║ 1.221359 "}}},
      {"3", {{12, 26, "║ 3 ║ ÇEKME KUVVETİ      ║"}}},
      {"1", {{6, 26, "║  ÇEKME KUVVETİ  ║"}, {9, 26, "║ 1 ║ SİLİNİDİRİK PARÇALARDA    ║"}}},
      {"50\r1\r40\r", {{8, 26, "║ ÇEKME KUVVETİ ║"}, {11, 26, "ZIMBA ÇAPI     :? 50"}}},
      {"", {{11, 26, "║ Çekme Kuvveti : ║ 4144.8 "}}},
      {"2", {{11, 26, "║ 2 ║ DİKDÖRTGEN PARÇALARDA     ║"}}},
      {"40\r60\r5\r40\r1\r1\r", {{16, 26, "KAT SAYI       :? 1"}}},
      {"", {{11, 26, "║ Çekme Kuvveti : ║ 9256 "}}},
      {"3", {{13, 26, "║ 3 ║ KONİK PARÇALARDA          ║"}}},
      {"40\r60\r40\r1\r1\r", {{12, 26, "BÜYÜK ÇAP      :? 60"}}},
      {"", {{11, 26, "║ Çekme Kuvveti : ║ 6280 "}}},
      {"4", {{15, 26, "║ 4 ║   A N A  M E N Ü          ║"}}},
      {"4", {{14, 26, "║ 4 ║ SAÇI TUTMA KUVVETİ ║"}}},
      {"10\r6\r.25\r", {{8, 26, "║ SAÇI TUTMA KUVVETİ ║"}, {13, 26, "YÜZEY BASINCI(KG):? .25"}}},
      {"", {{11, 26, "║ Saçı Tutma Kuvveti : ║ 12.56 "}}},
      {"5", {{16, 26, "║ 5 ║ ÇEKME HIZI         ║"}}},
      {"40\r20\r100\r",
       {{8, 15, "║ ÇEKME HIZI ║"},
        {11, 15, "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)               :? 40"},
        {12, 15, "ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE:? 20"},
        {13, 15, "KURS YÜKSEKLİĞİ                                      :? 100"}}},
      {"", {{8, 26, "║ ÇEKME HIZI ║"}, {11, 26, "║ Çekme Hızı (MM/SN) : ║ 168 "}}},
      {"6", {{18, 26, "║ 6 ║ İLKEL AÇILIM       ║"}}},
      {"50\r30\r", {{8, 26, "║ İLKEL AÇILIM ║"}, {12, 26, "İSTENEN YÜKSEKLİK :? 30"}}},
      {"", {{11, 26, "║ İlkel Açılım : ║ 92.19544 "}}},
      {"7", {{20, 26, "║ 7 ║ A N A M E N Ü      ║"}}},
      // Main menu -> flanging.
      {"4", {{14, 26, "║ 4 ║ KENARLAMA KALIPLARI ║"}}},
      {"1", {{8, 26, "║ KENARLAMA KALIPLARI ║"}, {11, 26, "║ 1 ║ KENARLAMA KUVVETİ   ║"}}},
      {"1\r20\r10\r40\r",
       {{8, 26, "║ KENARLAMA KUVVETİ ║"}, {13, 26, "ORTALAMA KENARLAMA ÇAPI :? 20"}}},
      {"", {{11, 26, "║ KENARLAMA KUVVETİ : ║ 828.9601 "}}},
      {"2", {{13, 26, "║ 2 ║ A N A  M E N Ü      ║"}}},
      // Main menu -> curling.
      {"5", {{16, 26, "║ 5 ║ YUVARLAMA KALIPLARI ║"}}},
      {"1", {{5, 26, "║   YUVARLAMA KALIPLARI   ║"}, {8, 26, "║ 1 ║ TARAFSIZ EKSEN RADÜSÜ        ║"}}},
      {"10\r.5\r2\r", {{8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"}, {13, 26, "KATSAYI          :? .5"}}},
      {"", {{11, 26, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "}}},
      {"2", {{10, 26, "║ 2 ║ AÇILIM BOYU                  ║"}}},
      {"3\r4\r", {{8, 26, "║ AÇILIM BOYU ║"}, {13, 26, "YUVARLAMAYA GİRMEYEN PARÇA BOYU :? 4"}}},
      {"", {{11, 26, "║ AÇILIM BOYU : ║ 7 "}}},
      {"3", {{12, 26, "║ 3 ║ YUVARLAMA KUVVETİ            ║"}}},
      {"50\r10\r2\r40\r", {{8, 26, "║ YUVARLAMA KUVVETİ ║"}, {12, 26, "YUVARLAMA GENİŞLİĞİ   :? 50"}}},
      {"", {{11, 26, "║ YUVARLAMA KUVVETİ : ║ 222.2222 "}}},
      {"4", {{14, 26, "║ 4 ║ YUVARLAMAYA GİREN PARÇA BOYU ║"}}},
      {"10\r90\r", {{8, 26, "║ YUVARLAMAYA GİREN BOY ║"}, {13, 26, "YUVARLAMA AÇISI       :? 90"}}},
      {"", {{11, 26, "║ YUVARLAMAYA GİREN BOY : ║ 15.7 "}}},
      {"5", {{16, 26, "║ 5 ║  A N A M E N Ü               ║"}}},
      // Main menu -> closing screen.
      {"6", {{18, 26, "║ 6 ║ Ç I K I Ş           ║"}}},
  };

  Reachable seen;
  std::set<const Calculation*> results;
  Next at = Next::to(Frame::Opening);
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const Step& step = walk[i];
    SCOPED_TRACE("step " + std::to_string(i) + ", keys \"" + step.keys + "\"");
    if (const Menu* m = menu_of(at)) seen.menus.insert(m);
    if (at.kind == Next::Kind::Input) seen.calcs.insert(at.calc);
    if (at.kind == Next::Kind::Result) results.insert(at.calc);
    term.keys(step.keys);
    at = run(at);
    for (const Placed& p : step.texts) EXPECT_TRUE(has_text(screen(), p.row, p.col, p.text));
    ASSERT_TRUE(term.script_empty());
  }
  ASSERT_EQ(at, Next::to(Frame::Closing));
  term.keys("x");
  EXPECT_EQ(run_to_end(at), 0);

  const Reachable all = reachable();
  EXPECT_EQ(seen.menus, all.menus);
  EXPECT_EQ(seen.calcs, all.calcs);
  EXPECT_EQ(results, all.calcs);
}

// Ten thousand transitions: menus, redraws, inputs, results ended by the
// clock or by a key. The heap must not grow with them.
TEST_F(Walk, LongRunUsesNoGrowingMemory) {
  const struct {
    const char* keys;
    bool during_wait = false;  // typed while the result is shown
  } cycle[] = {
      {"1"},                    // main menu -> cutting menu
      {"x"},                    // no item: the cutting menu again
      {"1"},                    // -> clearance menu
      {"2"},                    // -> input, sheets above 3 mm
      {"36\r4\r"},              // -> result
      {""},                     // the wait runs out -> clearance menu
      {"3"},                    // -> cutting menu
      {"3"},                    // -> punch-length menu
      {"1"},                    // -> input, punch not in a bushing
      {"10000\r21500\r100\r"},  // -> result
      {"2", true},              // the wait ends at the key -> punch-length menu
      {""},                     // which takes the "2" at once -> input
      {"1\r1\r1\r"},            // -> result
      {""},                     // -> punch-length menu
      {"3"},                    // -> cutting menu
      {"4"},                    // -> main menu
  };
  constexpr int kTransitions = 10'000;
  std::size_t heap_at_1000 = 0;
  Next at = Next::to(Frame::MainMenu);
  int done = 0;
  while (done < kTransitions) {
    for (const auto& step : cycle) {
      term.keys(step.keys, step.during_wait ? clock.now + 1'000'000 : 0);
      at = run(at);
      if (++done == 1000) heap_at_1000 = heap_in_use();
    }
  }
  EXPECT_EQ(at, Next::to(Frame::MainMenu));
  const std::size_t heap_at_end = heap_in_use();
  EXPECT_TRUE(term.frames.empty());
  EXPECT_TRUE(term.script_empty());
  EXPECT_LE(heap_at_end, heap_at_1000 + 4096)
      << "heap grew from " << heap_at_1000 << " to " << heap_at_end << " bytes";
  // The cycle really went round: the last result was shown.
  EXPECT_GT(clock.now, 1'000'000 + 100'000'000);
}

}  // namespace
}  // namespace kalip::testing
