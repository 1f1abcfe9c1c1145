// The bending menu and the bending force.
#include "dies/bending/bending.h"

#include "screens/boxes.h"

namespace kalip::dies::bending {
namespace {

using screens::Num;

namespace force_in {
// The prompts of the force calculation and bending_force() meet only through these names, so both
// must use the same ones.
constexpr screens::Input edge1{Num::Edge1}, edge2{Num::Edge2}, edge3{Num::Edge3},
    edge4{Num::Edge4}, edge5{Num::Edge5}, total_edge{Num::TotalEdge};
constexpr screens::Input thickness{Num::SheetThickness};
constexpr screens::Input tensile_strength{Num::TensileStrength};
}  // namespace force_in

// The total edge length is a term of its own, added to the five edges.
Ext bending_force(screens::Inputs in) {
  using namespace force_in;
  const Ext sum = in[edge1] + in[edge2] + in[edge3] + in[edge4] + in[edge5] + in[total_edge];
  // Edges of 100 and 50 mm with the rest 0, a 2 mm sheet and 40 kg/mm² give 150 * 0.22 * 2 * 40 =
  // 2640 kg.
  return sum * 0.22f * in[thickness] * in[tensile_strength];
}

}  // namespace

// The choices stand in the order of the items: the first opens the input of the force, the second
// the main menu. Menu and calculation point at each other, which works because the header declares
// both.
constinit const screens::Menu menu{
    .name = "bending",
    .title = screens::title<24, "    BÜKME KALIPLARI">(7),
    .items = screens::items<21, "BÜKME KUVVETİ", "A N A  M E N Ü">(10),
    .choices = {screens::Next::input(force), screens::Next::to(screens::Frame::MainMenu)},
};

// Each of the eight inputs read by the formula has its prompt here; a new term in the sum needs
// one too.
constinit const screens::Calculation force{
    .name = "bending force",
    .input_title = screens::title<"BÜKME KUVVETİ">(7),
    .prompts = {{12, "1. KENAR                :", force_in::edge1, "mm"},
                {13, "2. KENAR                :", force_in::edge2, "mm"},
                {14, "3. KENAR                :", force_in::edge3, "mm"},
                {15, "4. KENAR                :", force_in::edge4, "mm"},
                {16, "5. KENAR                :", force_in::edge5, "mm"},
                {17, "TOPLAM KENAR            :", force_in::total_edge, "mm"},
                {18, "SAÇ KALINLIĞI           :", force_in::thickness, "mm"},
                {19, "ÇEKME DAYANIMI          :", force_in::tensile_strength, "kg/mm²"}},
    .result_box = screens::result<"BÜKME KUVVETİ:">(10, {bending_force, "kg"}),
    .back = &menu,
    .location = screens::location(0x2B01, 0x0000),
};

}  // namespace kalip::dies::bending
