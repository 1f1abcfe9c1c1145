// The flanging menu and the flanging force.
#include "dies/flanging/flanging.h"

#include "screens/boxes.h"

namespace kalip::dies::flanging {
namespace {

using shell::Num;

// The mean flanging diameter shares its cell with the punch diameter of the
// blank holder, the hole with the blank.
namespace force_in {
constexpr shell::Input thickness{Num::SheetThickness};
constexpr shell::Input mean_diameter{Num::SecondDiameter};
constexpr shell::Input hole_diameter{Num::FirstDiameter};
constexpr shell::Input tensile_strength{Num::TensileStrength};
}  // namespace force_in

// 3.4540002 is the single one step above the one nearest to 3.454.
Ext flanging_force(shell::Inputs in) {
  using namespace force_in;
  return (in[mean_diameter] - in[hole_diameter]) * 3.4540002f * in[thickness] * 0.6f *
         in[tensile_strength];
}

}  // namespace

const shell::Menu menu{
    .name = "flanging",
    .title = shell::title<"KENARLAMA KALIPLARI">(7),
    .items = shell::items<21, "KENARLAMA KUVVETİ", "A N A  M E N Ü">(10),
    .choices = {shell::Next::input(force), shell::Next::to(shell::Frame::MainMenu)},
};

const shell::Calculation force{
    .name = "flanging force",
    .input_title = shell::title<"KENARLAMA KUVVETİ">(7),
    .prompts = {{12, "SAÇ KALINLIĞI           :", force_in::thickness, "mm"},
                {13, "ORTALAMA KENARLAMA ÇAPI :", force_in::mean_diameter, "mm"},
                {14, "DELME ÇAPI              :", force_in::hole_diameter, "mm"},
                {15, "ÇEKME DAYANIMI          :", force_in::tensile_strength, "kg/mm²"}},
    .result_box = shell::result<"KENARLAMA KUVVETİ :">(10, {flanging_force, "kg"}),
    .back = &menu,
    .location = shell::location(0x4D01, 0x0000),
};

}  // namespace kalip::dies::flanging
