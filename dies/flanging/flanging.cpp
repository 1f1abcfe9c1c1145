// The flanging menu and the flanging force.
#include "dies/flanging/flanging.h"

#include "screens/boxes.h"

namespace kalip::dies::flanging {
namespace {

using screens::Num;

// The mean flanging diameter shares its cell with the punch diameter of the
// blank holder, the hole with the blank.
namespace force_in {
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input mean_diameter{Num::SecondDiameter};
constexpr screens::Input hole_diameter{Num::FirstDiameter};
constexpr screens::Input tensile_strength{Num::TensileStrength};
}  // namespace force_in

// 3.4540002 is the single one step above the one nearest to 3.454.
Ext flanging_force(screens::Inputs in) {
  using namespace force_in;
  return (in[mean_diameter] - in[hole_diameter]) * 3.4540002f * in[thickness] * 0.6f *
         in[tensile_strength];
}

}  // namespace

constinit const screens::Menu menu{
    .name = "flanging",
    .title = screens::title<"KENARLAMA KALIPLARI">(7),
    .items = screens::items<21, "KENARLAMA KUVVETİ", "A N A  M E N Ü">(10),
    .choices = {screens::Next::input(force), screens::Next::to(screens::Frame::MainMenu)},
};

constinit const screens::Calculation force{
    .name = "flanging force",
    .input_title = screens::title<"KENARLAMA KUVVETİ">(7),
    .prompts = {{12, "SAÇ KALINLIĞI           :", force_in::thickness, "mm"},
                {13, "ORTALAMA KENARLAMA ÇAPI :", force_in::mean_diameter, "mm"},
                {14, "DELME ÇAPI              :", force_in::hole_diameter, "mm"},
                {15, "ÇEKME DAYANIMI          :", force_in::tensile_strength, "kg/mm²"}},
    .result_box = screens::result<"KENARLAMA KUVVETİ :">(10, {flanging_force, "kg"}),
    .back = &menu,
    .location = screens::location(0x4D01, 0x0000),
};

}  // namespace kalip::dies::flanging
