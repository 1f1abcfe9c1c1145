// The drawing menu, the number of draws, the drawing clearance, the
// blank-holder force, the drawing speed and the blank diameter.
#include "dies/drawing/drawing.h"

#include "screens/boxes.h"

namespace kalip::dies::drawing {
namespace {

using screens::Num;

namespace draws_in {
// The blank diameter reads the same two cells, so a number typed for one calculation replaces the
// other's.
constexpr screens::Input height{Num::DrawnHeight};
constexpr screens::Input diameter{Num::DrawnDiameter};
}  // namespace draws_in

// A plain quotient: the fraction is kept, not rounded to whole draws.
Ext number_of_draws(screens::Inputs in) {
  // The diameter divides, so it must not be zero. A height of 97 and a diameter of 50 give 97 /
  // 48.5 = 2 draws.
  return in[draws_in::height] / (0.97f * in[draws_in::diameter]);
}

namespace clearance_in {
constexpr screens::Input thickness{Num::SecondSheetThickness};
}  // namespace clearance_in

// The clearance is the sheet thickness plus an allowance that grows with its square root, so thick
// sheets get relatively less. For 2.5 mm the root is 5, the allowance 0.35 and the result 2.85 mm.
Ext drawing_clearance(screens::Inputs in) {
  const Ext s = in[clearance_in::thickness];
  return sqrt(10.0f * s) * 0.07f + s;
}

namespace blank_holder_in {
constexpr screens::Input blank_diameter{Num::FirstDiameter};
constexpr screens::Input punch_diameter{Num::SecondDiameter};
constexpr screens::Input surface_pressure{Num::KnownCuttingForce};
}  // namespace blank_holder_in

// The area of the ring between blank and punch, with 0.785 for π/4, times the pressure on it. The
// blank must be the larger or the force comes out negative. Diameters of 20 and 10 cm at 25 kg/cm²
// give 300 * 0.785 * 25 = 5887.5 kg.
Ext blank_holder_force(screens::Inputs in) {
  using namespace blank_holder_in;
  const Ext blank = in[blank_diameter];
  const Ext punch = in[punch_diameter];
  return (blank * blank - punch * punch) * 0.785f * in[surface_pressure];
}

namespace speed_in {
constexpr screens::Input crank_speed{Num::CrankSpeed};
// Measured up from bottom dead centre, so it must lie between zero and the stroke; beyond the
// stroke the root below gets a negative argument.
constexpr screens::Input drawing_distance{Num::DrawingDistance};
constexpr screens::Input stroke{Num::Stroke};
}  // namespace speed_in

// The crank radius is half the stroke, and the root is the crank pin's sideways offset at height
// h; 0.105, about 2π/60, turns rev/min into rad/s. With a stroke of 100, h of 20 and 60 rev/min:
// 40 * 0.105 * 60 = 252 mm/s.
Ext drawing_speed(screens::Inputs in) {
  using namespace speed_in;
  const Ext h = in[drawing_distance];
  return sqrt((in[stroke] - h) * h) * 0.105f * in[crank_speed];
}

namespace blank_in {
constexpr screens::Input diameter{Num::DrawnDiameter};
constexpr screens::Input height{Num::DrawnHeight};
}  // namespace blank_in

// Sets the disc's area equal to that of the cup's bottom and wall, πd²/4 + πdh, and solves for the
// disc's diameter; the sheet thickness plays no part. For d = 40 and h = 30: sqrt(1600 + 4800) =
// 80 mm.
Ext blank_diameter_of(screens::Inputs in) {
  const Ext d = in[blank_in::diameter];
  return sqrt(d * d + 4.0f * d * in[blank_in::height]);
}

}  // namespace

// Choices pair with items by position, so the two lists change together. The menu and its
// calculations point at each other; constinit rejects an initialiser that needs run time, so no
// order of initialisation matters.
constinit const screens::Menu menu{
    .name = "drawing",
    .title = screens::title<25, "     ÇEKME KALIPLARI">(4),
    .items = screens::items<20,
                          "ÇEKME SAYISI",
                          "ÇEKME BOŞLUĞU",
                          "ÇEKME KUVVETİ",
                          "SAÇI TUTMA KUVVETİ",
                          "ÇEKME HIZI",
                          "İLKEL AÇILIM",
                          "A N A M E N Ü">(7),
    // Seven items reach row 21, so the prompt moves down two rows.
    .prompt_row = 23,
    .choices = {screens::Next::input(draws), screens::Next::input(clearance),
                screens::Next::to(force_menu), screens::Next::input(blank_holder),
                screens::Next::input(speed), screens::Next::input(blank_diameter),
                screens::Next::to(screens::Frame::MainMenu)},
};

constinit const screens::Calculation draws{
    .name = "number of draws",
    .input_title = screens::title<"ÇEKME SAYISI">(7),
    .prompts = {{11, "ÇEKİLECEK YÜKSEKLİK  :", draws_in::height, "mm"},
                {12, "ÇEKİLECEK ÇAP        :", draws_in::diameter, "mm"}},
    .result_box = screens::result<"Çekme Sayısı :">(10, {number_of_draws, ""}),
    .back = &menu,
    .location = screens::location(0x3C01, 0x0000),
};

constinit const screens::Calculation clearance{
    .name = "drawing clearance",
    .input_title = screens::title<"ÇEKME BOŞLUĞU">(7),
    .prompts = {{12, "SAÇ KALINLIĞI :", clearance_in::thickness, "mm"}},
    .result_box = screens::result<"Çekme Boşluğu :">(10, {drawing_clearance, "mm"}),
    .back = &menu,
    .location = screens::location(0x3C02, 0x0000),
};

// Diameters are asked in cm, unlike the other drawing screens, to match the pressure per cm²:
// millimetres typed here would make the force 100 times too large.
constinit const screens::Calculation blank_holder{
    .name = "blank-holder force",
    .input_title = screens::title<"SAÇI TUTMA KUVVETİ">(7),
    .prompts = {{11, "PUL ÇAPI     (CM):", blank_holder_in::blank_diameter, "cm"},
                {12, "ZIMBA ÇAPI   (CM):", blank_holder_in::punch_diameter, "cm"},
                {13, "YÜZEY BASINCI(KG):", blank_holder_in::surface_pressure, "kg/cm²"}},
    .result_box = screens::result<"Saçı Tutma Kuvveti :">(10, {blank_holder_force, "kg"}),
    .back = &menu,
    .location = screens::location(0x3C03, 0x0000),
};

// The long prompts leave the input screen at column 15; its result screen
// stands at column 26 like every other.
constinit const screens::Calculation speed{
    .name = "drawing speed",
    .input_column = 15,
    .input_title = screens::title<"ÇEKME HIZI">(7),
    .prompts = {{11, "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)               :", speed_in::crank_speed, "dev/dak"},
                {12, "ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE:", speed_in::drawing_distance, "mm"},
                {13, "KURS YÜKSEKLİĞİ                                      :", speed_in::stroke, "mm"}},
    .result_box = screens::result<"Çekme Hızı (MM/SN) :">(10, {drawing_speed, "mm/s"}),
    .back = &menu,
    .location = screens::location(0x3C04, 0x0000),
};

constinit const screens::Calculation blank_diameter{
    .name = "blank diameter",
    .input_title = screens::title<"İLKEL AÇILIM">(7),
    .prompts = {{11, "İSTENEN ÇAP       :", blank_in::diameter, "mm"},
                {12, "İSTENEN YÜKSEKLİK :", blank_in::height, "mm"}},
    .result_box = screens::result<"İlkel Açılım :">(10, {blank_diameter_of, "mm"}),
    .back = &menu,
    .location = screens::location(0x3C05, 0x0000),
};

}  // namespace kalip::dies::drawing
