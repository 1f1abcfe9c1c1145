// The drawing-force menu and the drawing force of cylindrical, rectangular
// and conical parts.
#include "dies/drawing/drawing.h"

namespace kalip::dies::drawing {
namespace {

using shell::Num;

// The cylindrical force uses the fixed factor 0.66 in place of a typed
// coefficient.
Ext cylindrical_force(const shell::Numbers& n) {
  return Ext(3.14f) * n[Num::DrawnDiameter] * n[Num::SheetThickness] *
         n[Num::TensileStrength] * 0.66f;
}

// The sides are not shortened by the corner radii: the corners add a
// circle's perimeter to twice the two sides.
Ext rectangular_force(const shell::Numbers& n) {
  const Ext corners = Ext(2.0f) * n[Num::CornerRadius] * 3.14f;
  const Ext sides = (Ext(n[Num::ShortSide]) + n[Num::ShearStrength]) * 2.0f;
  return (corners + sides) * n[Num::SheetThickness] * n[Num::TensileStrength] *
         n[Num::DrawingCoefficient];
}

Ext conical_force(const shell::Numbers& n) {
  return (Ext(n[Num::FirstDiameter]) + n[Num::SecondDiameter]) * 1.57f *
         n[Num::SheetThickness] * n[Num::TensileStrength] * n[Num::DrawingCoefficient];
}

constexpr std::array<shell::Line, 3> kTitle{{{7, "╔═══════════════╗"},
                                             {8, "║ ÇEKME KUVVETİ ║"},
                                             {9, "╚═══════════════╝"}}};

std::vector<shell::ResultLine> force_box(shell::Formula f) {
  return {{10, "╔═════════════════╗"},
          {11, "║ Çekme Kuvveti : ║", f},
          {12, "╚═════════════════╝"}};
}

}  // namespace

const shell::Menu force_menu{
    .name = "drawing force",
    .column = 26,
    .title = {{5, "╔═════════════════╗"},
              {6, "║  ÇEKME KUVVETİ  ║"},
              {7, "╚═════════════════╝"}},
    .items = {{8, "╔═══╦═══════════════════════════╗"},
              {9, "║ 1 ║ SİLİNİDİRİK PARÇALARDA    ║"},
              {10, "╠═══╬═══════════════════════════╣"},
              {11, "║ 2 ║ DİKDÖRTGEN PARÇALARDA     ║"},
              {12, "╠═══╬═══════════════════════════╣"},
              {13, "║ 3 ║ KONİK PARÇALARDA          ║"},
              {14, "╠═══╬═══════════════════════════╣"},
              {15, "║ 4 ║   A N A  M E N Ü          ║"},
              {16, "╚═══╩═══════════════════════════╝"}},
    .prompt_row = 21,
    // Labelled as the main menu, the last item leads one level up.
    .choices = {shell::Next::input(cylindrical), shell::Next::input(rectangular),
                shell::Next::input(conical), shell::Next::to(menu)},
};

const shell::Calculation cylindrical{
    .name = "drawing force, cylindrical",
    .input_column = 26,
    .input_title = kTitle,
    .prompts = {{11, "ZIMBA ÇAPI     :", Num::DrawnDiameter},
                {12, "SAÇ KALINLIĞI  :", Num::SheetThickness},
                {13, "ÇEKME DAYANIMI :", Num::TensileStrength}},
    .plain = false,
    .result_title = kTitle,
    .notice = shell::Notice::Continue,
    .result_box = force_box(cylindrical_force),
    .wait_seconds = 10,
    .back = &force_menu,
    .location = 0x3C060000,
};

const shell::Calculation rectangular{
    .name = "drawing force, rectangular",
    .input_column = 26,
    .input_title = kTitle,
    .prompts = {{11, "KISA KENAR     :", Num::ShortSide},
                {12, "UZUN KENAR     :", Num::ShearStrength},
                {13, "KÖŞE RADÜSÜ    :", Num::CornerRadius},
                {14, "ÇEKME DAYANIMI :", Num::TensileStrength},
                {15, "SAÇ KALINLIĞI  :", Num::SheetThickness},
                {16, "KAT SAYI       :", Num::DrawingCoefficient}},
    .plain = false,
    .result_title = kTitle,
    .notice = shell::Notice::Continue,
    .result_box = force_box(rectangular_force),
    .wait_seconds = 10,
    .back = &force_menu,
    .location = 0x3C070000,
};

const shell::Calculation conical{
    .name = "drawing force, conical",
    .input_column = 26,
    .input_title = kTitle,
    .prompts = {{11, "KÜÇÜK ÇAP      :", Num::FirstDiameter},
                {12, "BÜYÜK ÇAP      :", Num::SecondDiameter},
                {13, "ÇEKME DAYANIMI :", Num::TensileStrength},
                {14, "SAÇ KALINLIĞI  :", Num::SheetThickness},
                {15, "KAT SAYI       :", Num::DrawingCoefficient}},
    .plain = false,
    .result_title = kTitle,
    .notice = shell::Notice::Continue,
    .result_box = force_box(conical_force),
    .wait_seconds = 10,
    .back = &force_menu,
    .location = 0x3C080000,
};

}  // namespace kalip::dies::drawing
