// The curling menu, the neutral-axis radius, the developed length, the
// curling force and the length entering the curl.
#include "dies/curling/curling.h"

#include "screens/boxes.h"

namespace kalip::dies::curling {
namespace {

using screens::Num;

// The coefficient K is kept in the menu choice: the next menu key
// overwrites it before anything else reads it.
namespace neutral_in {
// The same number holds the outer radius here and the neutral-axis radius in the force and
// entering length, so each of those screens asks for it anew.
constexpr screens::Input outer_radius{Num::CornerRadius};
constexpr screens::Input coefficient{Num::MenuChoice};
constexpr screens::Input thickness{Num::SheetThickness};
}  // namespace neutral_in

// The coefficient says how far the axis lies inside the outer radius, in sheet thicknesses: 10 mm
// outside, 0.5 and a 2 mm sheet give 10 - 0.5 * 2 = 9 mm.
Ext neutral_axis_radius(screens::Inputs in) {
  using namespace neutral_in;
  return in[outer_radius] - in[coefficient] * in[thickness];
}

namespace developed_in {
constexpr screens::Input curled{Num::CurledLength};
// The entering length keeps its angle in this same number, so the value means a length only while
// this calculation is running.
constexpr screens::Input not_curled{Num::ShortSide};
}  // namespace developed_in

// Adds the straight part to the curled one: 15.7 mm and 40 mm give 55.7 mm.
Ext developed(screens::Inputs in) {
  return in[developed_in::curled] + in[developed_in::not_curled];
}

namespace force_in {
// Holds a width here, although the cutting clearance reads the same number as a shear strength.
constexpr screens::Input width{Num::ShearStrength};
constexpr screens::Input neutral_radius{Num::CornerRadius};
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input tensile_strength{Num::TensileStrength};
}  // namespace force_in

// The force grows with the square of the thickness and falls with the radius. With radius 10 the
// divisor is 36; 36 kg/mm², width 100 and a 2 mm sheet then give 36 / 36 * 100 * 2 * 2 = 400 kg.
Ext curling_force(screens::Inputs in) {
  using namespace force_in;
  // The radius is the only input in the divisor, so it alone can make it zero.
  const Ext divisor = 0.9f * in[neutral_radius] * 4.0f;
  const Ext s = in[thickness];
  return in[tensile_strength] / divisor * in[width] * s * s;
}

namespace entering_in {
constexpr screens::Input neutral_radius{Num::CornerRadius};
// In degrees, as the division by 180 in entering() requires.
constexpr screens::Input angle{Num::ShortSide};
}  // namespace entering_in

// 3.14, not pi: the single nearest to 3.14.
Ext entering(screens::Inputs in) {
  using namespace entering_in;
  // Arc length on the neutral axis: radius 10 mm and 90 degrees give 3.14 * 10 * 90 / 180 = 15.7
  // mm.
  return 3.14f * in[neutral_radius] * in[angle] / 180.0f;
}

}  // namespace

// The five choices follow the order of the five items, so an item added or moved needs the same
// change in both lists.
constinit const screens::Menu menu{
    .name = "curling",
    .title = screens::title<25, "   YUVARLAMA KALIPLARI">(4),
    .items = screens::items<30,
                          "TARAFSIZ EKSEN RADÜSÜ",
                          "AÇILIM BOYU",
                          "YUVARLAMA KUVVETİ",
                          "YUVARLAMAYA GİREN PARÇA BOYU",
                          " A N A M E N Ü">(7),
    .choices = {screens::Next::input(neutral_radius), screens::Next::input(developed_length),
                screens::Next::input(force), screens::Next::input(entering_length),
                screens::Next::to(screens::Frame::MainMenu)},
};

// The coefficient has no unit, hence the empty string in its prompt.
constinit const screens::Calculation neutral_radius{
    .name = "neutral-axis radius",
    .input_title = screens::title<"TARAFSIZ EKSEN RADÜSÜ">(7),
    .prompts = {{12, "DIŞ BÜKÜM RADÜSÜ :", neutral_in::outer_radius, "mm"},
                {13, "KATSAYI          :", neutral_in::coefficient, ""},
                {14, "SAÇ KALINLIĞI    :", neutral_in::thickness, "mm"}},
    .result_box = screens::result<"TARAFSIZ EKSEN RADÜSÜ :">(10, {neutral_axis_radius, "mm"}),
    .back = &menu,
    .location = screens::location(0x5E01, 0x0000),
};

// The first prompt asks for the length that the entering length calculation works out; the user
// types it in.
constinit const screens::Calculation developed_length{
    .name = "developed length",
    .input_title = screens::title<"AÇILIM BOYU">(7),
    .prompts = {{12, "YUVARLAMAYA GİREN PARÇA BOYU    :", developed_in::curled, "mm"},
                {13, "YUVARLAMAYA GİRMEYEN PARÇA BOYU :", developed_in::not_curled, "mm"}},
    .result_box = screens::result<"AÇILIM BOYU :">(10, {developed, "mm"}),
    .back = &menu,
    .location = screens::location(0x5E02, 0x0000),
};

// Asks for the neutral-axis radius, not the outer one, which the first menu choice calculates.
constinit const screens::Calculation force{
    .name = "curling force",
    .input_title = screens::title<"YUVARLAMA KUVVETİ">(7),
    .prompts = {{12, "YUVARLAMA GENİŞLİĞİ   :", force_in::width, "mm"},
                {13, "TARAFSIZ EKSEN RADÜSÜ :", force_in::neutral_radius, "mm"},
                {14, "SAÇ KALINLIĞI         :", force_in::thickness, "mm"},
                {15, "ÇEKME DAYANIMI        :", force_in::tensile_strength, "kg/mm²"}},
    .result_box = screens::result<"YUVARLAMA KUVVETİ :">(10, {curling_force, "kg"}),
    .back = &menu,
    .location = screens::location(0x5E03, 0x0000),
};

// The first location number rises by one per calculation, from 0x5E01 to 0x5E04 here, so each of
// the four has its own.
constinit const screens::Calculation entering_length{
    .name = "length entering the curl",
    .input_title = screens::title<"YUVARLAMAYA GİREN BOY">(7),
    .prompts = {{12, "TARAFSIZ EKSEN RADÜSÜ :", entering_in::neutral_radius, "mm"},
                {13, "YUVARLAMA AÇISI       :", entering_in::angle, "°"}},
    .result_box = screens::result<"YUVARLAMAYA GİREN BOY :">(10, {entering, "mm"}),
    .back = &menu,
    .location = screens::location(0x5E04, 0x0000),
};

}  // namespace kalip::dies::curling
