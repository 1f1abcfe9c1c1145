// The drawing-force menu and the drawing force of cylindrical, rectangular
// and conical parts.
#include "dies/drawing/drawing.h"

#include "screens/boxes.h"

namespace kalip::dies::drawing {
namespace {

using shell::Num;

namespace cylindrical_in {
constexpr shell::Input punch_diameter{Num::DrawnDiameter};
constexpr shell::Input thickness{Num::SheetThickness};
constexpr shell::Input tensile_strength{Num::TensileStrength};
}  // namespace cylindrical_in

// The cylindrical force uses the fixed factor 0.66 in place of a typed
// coefficient.
Ext cylindrical_force(shell::Inputs in) {
  using namespace cylindrical_in;
  return 3.14f * in[punch_diameter] * in[thickness] * in[tensile_strength] * 0.66f;
}

namespace rectangular_in {
constexpr shell::Input short_side{Num::ShortSide};
constexpr shell::Input long_side{Num::ShearStrength};
constexpr shell::Input corner_radius{Num::CornerRadius};
constexpr shell::Input tensile_strength{Num::TensileStrength};
constexpr shell::Input thickness{Num::SheetThickness};
constexpr shell::Input coefficient{Num::DrawingCoefficient};
}  // namespace rectangular_in

// The sides are not shortened by the corner radii: the corners add a
// circle's perimeter to twice the two sides.
Ext rectangular_force(shell::Inputs in) {
  using namespace rectangular_in;
  const Ext corners = 2.0f * in[corner_radius] * 3.14f;
  const Ext sides = (in[short_side] + in[long_side]) * 2.0f;
  return (corners + sides) * in[thickness] * in[tensile_strength] * in[coefficient];
}

namespace conical_in {
constexpr shell::Input small_diameter{Num::FirstDiameter};
constexpr shell::Input large_diameter{Num::SecondDiameter};
constexpr shell::Input tensile_strength{Num::TensileStrength};
constexpr shell::Input thickness{Num::SheetThickness};
constexpr shell::Input coefficient{Num::DrawingCoefficient};
}  // namespace conical_in

Ext conical_force(shell::Inputs in) {
  using namespace conical_in;
  return (in[small_diameter] + in[large_diameter]) * 1.57f * in[thickness] *
         in[tensile_strength] * in[coefficient];
}

}  // namespace

const shell::Menu force_menu{
    .name = "drawing force",
    .title = shell::title<17, "  ÇEKME KUVVETİ">(5),
    .items = shell::items<27,
                          "SİLİNİDİRİK PARÇALARDA",
                          "DİKDÖRTGEN PARÇALARDA",
                          "KONİK PARÇALARDA",
                          "  A N A  M E N Ü">(8),
    // Labelled as the main menu, the last item leads one level up.
    .choices = {shell::Next::input(cylindrical), shell::Next::input(rectangular),
                shell::Next::input(conical), shell::Next::to(menu)},
};

const shell::Calculation cylindrical{
    .name = "drawing force, cylindrical",
    .input_title = shell::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "ZIMBA ÇAPI     :", cylindrical_in::punch_diameter, "mm"},
                {12, "SAÇ KALINLIĞI  :", cylindrical_in::thickness, "mm"},
                {13, "ÇEKME DAYANIMI :", cylindrical_in::tensile_strength, "kg/mm²"}},
    .result_box = shell::result<"Çekme Kuvveti :">(10, {cylindrical_force, "kg"}),
    .back = &force_menu,
    .location = shell::location(0x3C06, 0x0000),
};

const shell::Calculation rectangular{
    .name = "drawing force, rectangular",
    .input_title = shell::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "KISA KENAR     :", rectangular_in::short_side, "mm"},
                {12, "UZUN KENAR     :", rectangular_in::long_side, "mm"},
                {13, "KÖŞE RADÜSÜ    :", rectangular_in::corner_radius, "mm"},
                {14, "ÇEKME DAYANIMI :", rectangular_in::tensile_strength, "kg/mm²"},
                {15, "SAÇ KALINLIĞI  :", rectangular_in::thickness, "mm"},
                {16, "KAT SAYI       :", rectangular_in::coefficient, ""}},
    .result_box = shell::result<"Çekme Kuvveti :">(10, {rectangular_force, "kg"}),
    .back = &force_menu,
    .location = shell::location(0x3C07, 0x0000),
};

const shell::Calculation conical{
    .name = "drawing force, conical",
    .input_title = shell::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "KÜÇÜK ÇAP      :", conical_in::small_diameter, "mm"},
                {12, "BÜYÜK ÇAP      :", conical_in::large_diameter, "mm"},
                {13, "ÇEKME DAYANIMI :", conical_in::tensile_strength, "kg/mm²"},
                {14, "SAÇ KALINLIĞI  :", conical_in::thickness, "mm"},
                {15, "KAT SAYI       :", conical_in::coefficient, ""}},
    .result_box = shell::result<"Çekme Kuvveti :">(10, {conical_force, "kg"}),
    .back = &force_menu,
    .location = shell::location(0x3C08, 0x0000),
};

}  // namespace kalip::dies::drawing
