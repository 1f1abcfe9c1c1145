// The drawing-force menu and the drawing force of cylindrical, rectangular
// and conical parts.
#include "dies/drawing/drawing.h"

#include "screens/boxes.h"

namespace kalip::dies::drawing {
namespace {

using screens::Num;

namespace cylindrical_in {
// The same cell as the drawn diameter of the number of draws and the blank diameter.
constexpr screens::Input punch_diameter{Num::DrawnDiameter};
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input tensile_strength{Num::TensileStrength};
}  // namespace cylindrical_in

// The cylindrical force uses the fixed factor 0.66 in place of a typed
// coefficient.
Ext cylindrical_force(screens::Inputs in) {
  using namespace cylindrical_in;
  // The wall's cross-section, perimeter times thickness in mm², times the strength in kg/mm² gives
  // kg. A 50 mm punch, 1 mm sheet and 40 kg/mm²: 157 * 40 * 0.66 = 4144.8 kg.
  return 3.14f * in[punch_diameter] * in[thickness] * in[tensile_strength] * 0.66f;
}

namespace rectangular_in {
constexpr screens::Input short_side{Num::ShortSide};
// The long side lives in the ShearStrength cell, which the clearance calculations also fill: a
// length typed here replaces a strength typed there.
constexpr screens::Input long_side{Num::ShearStrength};
constexpr screens::Input corner_radius{Num::CornerRadius};
constexpr screens::Input tensile_strength{Num::TensileStrength};
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input coefficient{Num::DrawingCoefficient};
}  // namespace rectangular_in

// The sides are not shortened by the corner radii: the corners add a
// circle's perimeter to twice the two sides.
Ext rectangular_force(screens::Inputs in) {
  using namespace rectangular_in;
  const Ext corners = 2.0f * in[corner_radius] * 3.14f;
  const Ext sides = (in[short_side] + in[long_side]) * 2.0f;
  // Sides of 40 and 60 with a radius of 5 give 31.4 + 200 = 231.4 mm of perimeter; with 1 mm
  // sheet, 40 kg/mm² and a coefficient of 0.5 the force is 4628 kg.
  return (corners + sides) * in[thickness] * in[tensile_strength] * in[coefficient];
}

namespace conical_in {
// These two cells also hold the blank holder's diameters, typed there in cm and here in mm.
constexpr screens::Input small_diameter{Num::FirstDiameter};
constexpr screens::Input large_diameter{Num::SecondDiameter};
constexpr screens::Input tensile_strength{Num::TensileStrength};
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input coefficient{Num::DrawingCoefficient};
}  // namespace conical_in

// Takes the perimeter at the mean diameter: 1.57 is half of 3.14, so the sum needs no halving, and
// swapping the two diameters changes nothing. 40 and 60 mm give 157 mm, as a 50 mm cylinder would.
Ext conical_force(screens::Inputs in) {
  using namespace conical_in;
  return (in[small_diameter] + in[large_diameter]) * 1.57f * in[thickness] *
         in[tensile_strength] * in[coefficient];
}

}  // namespace

// This menu and the drawing menu refer to each other across two files. Both are constinit, so
// neither has to be initialised before the other.
constinit const screens::Menu force_menu{
    .name = "drawing force",
    .title = screens::title<17, "  ÇEKME KUVVETİ">(5),
    .items = screens::items<27,
                          "SİLİNİDİRİK PARÇALARDA",
                          "DİKDÖRTGEN PARÇALARDA",
                          "KONİK PARÇALARDA",
                          "  A N A  M E N Ü">(8),
    // Labelled as the main menu, the last item leads one level up.
    .choices = {screens::Next::input(cylindrical), screens::Next::input(rectangular),
                screens::Next::input(conical), screens::Next::to(menu)},
};

// No coefficient is asked for, so the formula must not read the DrawingCoefficient cell: it would
// find whatever another calculation left there.
constinit const screens::Calculation cylindrical{
    .name = "drawing force, cylindrical",
    .input_title = screens::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "ZIMBA ÇAPI     :", cylindrical_in::punch_diameter, "mm"},
                {12, "SAÇ KALINLIĞI  :", cylindrical_in::thickness, "mm"},
                {13, "ÇEKME DAYANIMI :", cylindrical_in::tensile_strength, "kg/mm²"}},
    .result_box = screens::result<"Çekme Kuvveti :">(10, {cylindrical_force, "kg"}),
    .back = &force_menu,
    .location = screens::location(0x3C06, 0x0000),
};

// Strength is asked before thickness, the reverse of the cylindrical screen; each prompt names its
// cell, so the rows can move without touching the formula.
constinit const screens::Calculation rectangular{
    .name = "drawing force, rectangular",
    .input_title = screens::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "KISA KENAR     :", rectangular_in::short_side, "mm"},
                {12, "UZUN KENAR     :", rectangular_in::long_side, "mm"},
                {13, "KÖŞE RADÜSÜ    :", rectangular_in::corner_radius, "mm"},
                {14, "ÇEKME DAYANIMI :", rectangular_in::tensile_strength, "kg/mm²"},
                {15, "SAÇ KALINLIĞI  :", rectangular_in::thickness, "mm"},
                {16, "KAT SAYI       :", rectangular_in::coefficient, ""}},
    .result_box = screens::result<"Çekme Kuvveti :">(10, {rectangular_force, "kg"}),
    .back = &force_menu,
    .location = screens::location(0x3C07, 0x0000),
};

constinit const screens::Calculation conical{
    .name = "drawing force, conical",
    .input_title = screens::title<"ÇEKME KUVVETİ">(7),
    .prompts = {{11, "KÜÇÜK ÇAP      :", conical_in::small_diameter, "mm"},
                {12, "BÜYÜK ÇAP      :", conical_in::large_diameter, "mm"},
                {13, "ÇEKME DAYANIMI :", conical_in::tensile_strength, "kg/mm²"},
                {14, "SAÇ KALINLIĞI  :", conical_in::thickness, "mm"},
                {15, "KAT SAYI       :", conical_in::coefficient, ""}},
    .result_box = screens::result<"Çekme Kuvveti :">(10, {conical_force, "kg"}),
    .back = &force_menu,
    .location = screens::location(0x3C08, 0x0000),
};

}  // namespace kalip::dies::drawing
