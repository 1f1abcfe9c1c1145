// Every menu item leads to the screen its label names. The table is written
// from the menus as the program's description gives them, not from the
// menus' tables: for each menu (reached by its keys from the main menu),
// each item's label and what the screen it opens shows first, its title
// (and where two items share a title, its first prompt or the result of a
// worked example). A label moved to another item, or an item that opens
// another screen, fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dies/tests/family_checks.h"

namespace kalip::dies {
namespace {

using checks::Expected;
using checks::has_text;
using checks::Rig;
using screens::Frame;
using screens::Next;

std::string row_text(const Screen& s, int row) {
  return kalip::testing::text_at(s, row, 1, Screen::kCols);
}

// The menu shows "║ k ║ LABEL", blanks, "║" on one of its rows.
::testing::AssertionResult shows_item(const Screen& s, char key, const std::string& label) {
  const std::string start = std::string("║ ") + key + " ║ " + label;
  for (int r = 1; r <= Screen::kRows; ++r) {
    const std::string row = row_text(s, r);
    const std::size_t at = row.find(start);
    if (at == std::string::npos) continue;
    const std::size_t end = row.find("║", at + start.size());
    if (end != std::string::npos &&
        row.substr(at + start.size(), end - at - start.size()).find_first_not_of(' ') ==
            std::string::npos)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no item \"" << key << " " << label << "\"";
}

struct Item {
  const char* menu;   // the keys that reach the menu from the main menu
  char key;
  const char* label;  // after "║ k ║ "
  std::vector<Expected> opens;  // what the screen it opens shows first
  const char* typed = nullptr;  // values typed there, then
  Expected result{};            // a text its result screen shows
};

// The title lines of the menus the last items go back to.
const Expected kMainMenu{5, 26, "║     KALIP  HESAPLARI    ║"};
const Expected kCuttingMenu{6, 26, "║    KESME KALIPLARI     ║"};
const Expected kDrawingMenu{5, 26, "║     ÇEKME KALIPLARI     ║"};

const std::vector<Item> kItems = {
    // The main menu; its item 6, the closing screen, is checked below.
    {"", '1', "KESME KALIPLARI", {kCuttingMenu}},
    {"", '2', "BÜKME KALIPLARI", {{8, 26, "║    BÜKME KALIPLARI     ║"}}},
    {"", '3', "ÇEKME KALIPLARI", {kDrawingMenu}},
    {"", '4', "KENARLAMA KALIPLARI", {{8, 26, "║ KENARLAMA KALIPLARI ║"}}},
    {"", '5', "YUVARLAMA KALIPLARI", {{5, 26, "║   YUVARLAMA KALIPLARI   ║"}}},
    // Cutting.
    {"1", '1', "KESME BOŞLUĞU", {{6, 26, "║    KESME BOŞLUĞU       ║"}}},
    {"1", '2', "KESME KUVVETİ", {{8, 26, "║  KESME HESAPLARI  ║"}, {11, 26, "SAÇ KALINLIĞI     :"}}},
    {"1", '3', "ZIMBA BOYU", {{6, 26, "║   ZIMBA BOYU   ║"}}},
    {"1", '4', "A N A  M E N Ü", {kMainMenu}},
    {"11", '1', "3mm'ye Kadar Saçlar için", {{8, 26, "║ KESME BOŞLUĞU ║"}}, "36\r2\r",
     {11, 45, " .06"}},
    {"11", '2', "3mm'den Büyük Saçlar için", {{8, 26, "║ KESME BOŞLUĞU ║"}}, "36\r4\r",
     {11, 45, " .179325"}},
    {"11", '3', "  A N A  M E N Ü", {kCuttingMenu}},
    {"13", '1', "Zımba Burç İçinde Değilse", {{8, 26, "║ ZIMBA BOYU    ║"}}},
    {"13", '2', "Zımba Burç İçinde İse", {{8, 26, "║ ZIMBA BOYU ║"}}},
    {"13", '3', "  A N A  M E N Ü", {kCuttingMenu}},
    // Bending.
    {"2", '1', "BÜKME KUVVETİ", {{8, 26, "║ BÜKME KUVVETİ ║"}}},
    {"2", '2', "A N A  M E N Ü", {kMainMenu}},
    // Drawing.
    {"3", '1', "ÇEKME SAYISI", {{8, 26, "║ ÇEKME SAYISI ║"}}},
    {"3", '2', "ÇEKME BOŞLUĞU", {{8, 26, "║ ÇEKME BOŞLUĞU ║"}}},
    {"3", '3', "ÇEKME KUVVETİ", {{6, 26, "║  ÇEKME KUVVETİ  ║"}}},
    {"3", '4', "SAÇI TUTMA KUVVETİ", {{8, 26, "║ SAÇI TUTMA KUVVETİ ║"}}},
    {"3", '5', "ÇEKME HIZI", {{8, 15, "║ ÇEKME HIZI ║"}}},
    {"3", '6', "İLKEL AÇILIM", {{8, 26, "║ İLKEL AÇILIM ║"}}},
    {"3", '7', "A N A M E N Ü", {kMainMenu}},
    {"33", '1', "SİLİNİDİRİK PARÇALARDA", {{8, 26, "║ ÇEKME KUVVETİ ║"}, {11, 26, "ZIMBA ÇAPI     :"}}},
    {"33", '2', "DİKDÖRTGEN PARÇALARDA", {{8, 26, "║ ÇEKME KUVVETİ ║"}, {11, 26, "KISA KENAR     :"}}},
    {"33", '3', "KONİK PARÇALARDA", {{8, 26, "║ ÇEKME KUVVETİ ║"}, {11, 26, "KÜÇÜK ÇAP      :"}}},
    {"33", '4', "  A N A  M E N Ü", {kDrawingMenu}},
    // Flanging.
    {"4", '1', "KENARLAMA KUVVETİ", {{8, 26, "║ KENARLAMA KUVVETİ ║"}}},
    {"4", '2', "A N A  M E N Ü", {kMainMenu}},
    // Curling.
    {"5", '1', "TARAFSIZ EKSEN RADÜSÜ", {{8, 26, "║ TARAFSIZ EKSEN RADÜSÜ ║"}}},
    {"5", '2', "AÇILIM BOYU", {{8, 26, "║ AÇILIM BOYU ║"}}},
    {"5", '3', "YUVARLAMA KUVVETİ", {{8, 26, "║ YUVARLAMA KUVVETİ ║"}}},
    {"5", '4', "YUVARLAMAYA GİREN PARÇA BOYU", {{8, 26, "║ YUVARLAMAYA GİREN BOY ║"}}},
    {"5", '5', " A N A M E N Ü", {kMainMenu}},
};

// Runs the menus from the main menu through the keys `path`; the menu
// reached is drawn and has taken `key`: the screen it chose.
Next choose(Rig& rig, std::string_view path, char key) {
  Next at = Next::to(Frame::MainMenu);
  for (char k : path) {
    rig.term.keys(std::string(1, k));
    at = rig.run(at);
  }
  rig.term.keys(std::string(1, key));
  return rig.run(at);
}

TEST(MenuItems, EachLabelLeadsToTheScreenItNames) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(std::string("menu keys \"") + item.menu + "\", item " + item.key + " " +
                 item.label);
    Rig rig;
    const Next opened = choose(rig, item.menu, item.key);
    EXPECT_TRUE(shows_item(rig.screen(), item.key, item.label));
    // The screen it opens, drawn up to its first wait for a key.
    Next after = opened;
    if (item.typed) {
      rig.term.keys(item.typed);
      after = rig.run(opened);
    } else {
      EXPECT_THROW(rig.run(opened), kalip::testing::ScriptExhausted);
    }
    for (const Expected& e : item.opens) EXPECT_TRUE(has_text(rig.screen(), e.row, e.col, e.text));
    if (item.typed) {
      rig.run(after);  // the result, through its wait
      EXPECT_TRUE(has_text(rig.screen(), item.result.row, item.result.col, item.result.text));
    }
  }
}

// "Ç I K I Ş" opens the closing screen: its band scrolls the farewell.
TEST(MenuItems, TheMainMenusLastItemOpensTheClosingScreen) {
  Rig rig;
  const Next opened = choose(rig, "", '6');
  EXPECT_TRUE(shows_item(rig.screen(), '6', "Ç I K I Ş"));
  rig.term.record_frames = true;
  rig.term.keys("x", rig.clock.now + 5'000'000);
  EXPECT_EQ(rig.run_to_end(opened), 0);
  bool farewell = false;
  for (const Screen& s : rig.term.frames)
    farewell |= row_text(s, 12).find("BU PROGRAMI SABIRLA KULLANDIĞINIZ") != std::string::npos;
  EXPECT_TRUE(farewell);
}

}  // namespace
}  // namespace kalip::dies
