// A walk through the real program that visits every die family and one
// calculation of each, then leaves through the closing screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

struct Step {
  std::string keys;  // sent once the screen before is there
  int row, col;      // where the text must then stand
  std::string text;
};

struct Family {
  const char* name;
  std::vector<Step> steps;
};

// Each family: its menu key, its first calculation's inputs, the printed
// value right of the result box, and a key during the result wait that the
// family menu then takes as its last item, back to the main menu.
const std::vector<Family>& families() {
  static const std::vector<Family> all = {
      {"cutting",
       {{"1", 6, 26, "║    KESME KALIPLARI     ║"},
        {"1", 12, 26, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"},
        {"1", 11, 26, "KESME MUKAVEMETİ (KG/MM²) :"},
        {"36\r", 12, 26, "SAÇ KALINLIĞI             :"},
        {"2\r", 11, 26, "║ Kesme Boşluğu : ║ .06 "},
        {"3", 6, 26, "║    KESME KALIPLARI     ║"},
        {"4", 5, 26, kMainTitle}}},
      {"bending",
       {{"2", 8, 26, "║    BÜKME KALIPLARI     ║"},
        {"1", 12, 26, "1. KENAR                :"},
        {"10\r20\r30\r0\r0\r60\r2\r40\r", 11, 26, "║ BÜKME KUVVETİ: ║ 2112 "},
        {"2", 5, 26, kMainTitle}}},
      {"drawing",
       {{"3", 5, 26, "║     ÇEKME KALIPLARI     ║"},
        {"1", 11, 26, "ÇEKİLECEK YÜKSEKLİK  :"},
        {"100\r50\r", 11, 26, "║ Çekme Sayısı : ║ 2.061856 "},
        {"7", 5, 26, kMainTitle}}},
      {"flanging",
       {{"4", 8, 26, "║ KENARLAMA KALIPLARI ║"},
        {"1", 12, 26, "SAÇ KALINLIĞI           :"},
        {"1\r20\r10\r40\r", 11, 26, "║ KENARLAMA KUVVETİ : ║ 828.9601 "},
        {"2", 5, 26, kMainTitle}}},
      {"curling",
       {{"5", 5, 26, "║   YUVARLAMA KALIPLARI   ║"},
        {"1", 12, 26, "DIŞ BÜKÜM RADÜSÜ :"},
        {"10\r.5\r2\r", 11, 26, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "},
        {"5", 5, 26, kMainTitle}}},
  };
  return all;
}

TEST(Walk, EveryFamilyAndOneCalculationOfEachThenTheClosingScreen) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  for (const Family& f : families()) {
    for (const Step& step : f.steps) {
      // Type character by character, as a person does.
      for (char c : step.keys) s.send(std::string(1, c));
      ASSERT_TRUE(s.wait_text(step.row, step.text, step.col, kLong))
          << f.name << ": after \"" << step.keys << "\" no \"" << step.text << "\" at row " << step.row
          << "\n" << pty::dump(s);
    }
  }
  s.send("6");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(10).find("═══") != std::string::npos; }, kLong))
      << pty::dump(s);
  s.send("x");
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited) << end->describe();
  EXPECT_EQ(end->code, 0) << end->describe();
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
