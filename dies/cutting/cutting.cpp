// The cutting menu, the clearance and punch-length menus, the cutting
// clearance, the cutting and stripping force and the punch length.
#include "dies/cutting/cutting.h"

#include "screens/boxes.h"

namespace kalip::dies::cutting {
namespace {

using screens::Num;

// Formulas, in the order the operations have always been done; every
// constant is a single-precision value.

namespace clearance_in {
constexpr screens::Input shear_strength{Num::ShearStrength};
constexpr screens::Input thickness{Num::SheetThickness};
}  // namespace clearance_in

Ext clearance_up_to_3mm(screens::Inputs in) {
  using namespace clearance_in;
  return sqrt(in[shear_strength]) * 0.005f * in[thickness];
}

Ext clearance_above_3mm(screens::Inputs in) {
  using namespace clearance_in;
  return (in[thickness] * 0.015f - 0.000225f) * sqrt(in[shear_strength]) / 2.0f;
}

namespace force_in {
constexpr screens::Input thickness{Num::SecondSheetThickness};
constexpr screens::Input edge1{Num::Edge1}, edge2{Num::Edge2}, edge3{Num::Edge3},
    edge4{Num::Edge4}, edge5{Num::Edge5}, total_edge{Num::TotalEdge};
}  // namespace force_in

Ext cut_length(screens::Inputs in) {
  using namespace force_in;
  return in[edge1] + in[edge2] + in[edge3] + in[edge4] + in[edge5] + in[total_edge];
}

Ext cutting_force_kg(screens::Inputs in) {
  return cut_length(in) * in[force_in::thickness] * 42.0f;
}

// One fifth of the cutting force, the product worked out again.
Ext stripping_force_kg(screens::Inputs in) {
  return cut_length(in) * in[force_in::thickness] * 42.0f / 5.0f;
}

namespace punch_in {
constexpr screens::Input force{Num::KnownCuttingForce};
constexpr screens::Input elastic_modulus{Num::ElasticModulus};
constexpr screens::Input moment_of_inertia{Num::MomentOfInertia};
}  // namespace punch_in

// Euler's buckling length with pi taken as 3.14: k is 3.14 squared in single
// precision for a free punch, twice that for a punch in a bushing.
Ext punch_length(screens::Inputs in, float k) {
  using namespace punch_in;
  return sqrt(k * in[elastic_modulus] * in[moment_of_inertia] / in[force]);
}
Ext punch_length_free(screens::Inputs in) { return punch_length(in, 9.859601f); }
Ext punch_length_guided(screens::Inputs in) { return punch_length(in, 19.719202f); }

constexpr screens::List<screens::Prompt, 8> kClearancePrompts = {
    {11, "KESME MUKAVEMETİ (KG/MM²) :", clearance_in::shear_strength, "kg/mm²"},
    {12, "SAÇ KALINLIĞI             :", clearance_in::thickness, "mm"},
};

constexpr screens::List<screens::Prompt, 8> kPunchPrompts = {
    {11, "KESME KUVVETİ (KG)      :", punch_in::force, "kg"},
    {12, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :", punch_in::elastic_modulus, "kg/mm²"},
    {13, "ATALET MOMENTİ (MM4) :", punch_in::moment_of_inertia, "mm⁴"},
};

}  // namespace

constinit const screens::Menu menu{
    .name = "cutting",
    .title = screens::title<24, "    KESME KALIPLARI">(5),
    .items =
        screens::items<20, "KESME BOŞLUĞU", "KESME KUVVETİ", "ZIMBA BOYU", "A N A  M E N Ü">(8),
    .choices = {screens::Next::to(clearance_menu), screens::Next::input(cutting_force),
                screens::Next::to(punch_menu), screens::Next::to(screens::Frame::MainMenu)},
};

constinit const screens::Menu clearance_menu{
    .name = "cutting clearance",
    .title = screens::title<24, "    KESME BOŞLUĞU">(5),
    .items = screens::items<27,
                          "3mm'ye Kadar Saçlar için",
                          "3mm'den Büyük Saçlar için",
                          "  A N A  M E N Ü">(11),
    // The last item is labelled as the main menu and leads to the cutting menu.
    .choices = {screens::Next::input(clearance_thin), screens::Next::input(clearance_thick),
                screens::Next::to(menu)},
};

constinit const screens::Menu punch_menu{
    .name = "punch length",
    .title = screens::title<16, "   ZIMBA BOYU">(5),
    .items = screens::items<27,
                          "Zımba Burç İçinde Değilse",
                          "Zımba Burç İçinde İse",
                          "  A N A  M E N Ü">(11),
    .choices = {screens::Next::input(punch_free), screens::Next::input(punch_guided),
                screens::Next::to(menu)},
};

// The cutting calculations report at 1A2B:03n0, as they always have; the
// report shows these numbers.
constinit const screens::Calculation clearance_thin{
    .name = "cutting clearance, sheets up to 3 mm",
    .input_title = screens::title<"KESME BOŞLUĞU">(7),
    .prompts = kClearancePrompts,
    .plain = true,
    .result_box = screens::result<"Kesme Boşluğu :">(10, {clearance_up_to_3mm, "mm"}),
    .back = &clearance_menu,
    .location = screens::location(0x1A2B, 0x0310),
};

constinit const screens::Calculation clearance_thick{
    .name = "cutting clearance, sheets above 3 mm",
    .input_title = screens::title<"KESME BOŞLUĞU">(7),
    .prompts = kClearancePrompts,
    .plain = true,
    .result_box = screens::result<"Kesme Boşluğu :">(10, {clearance_above_3mm, "mm"}),
    .back = &clearance_menu,
    .location = screens::location(0x1A2B, 0x0320),
};

constinit const screens::Calculation cutting_force{
    .name = "cutting and stripping force",
    .input_title = screens::title<19, "  KESME HESAPLARI">(7),
    .prompts = {{11, "SAÇ KALINLIĞI     :", force_in::thickness, "mm"},
                {12, "1. K E N A R      :", force_in::edge1, "mm"},
                {13, "2. K E N A R      :", force_in::edge2, "mm"},
                {14, "3. K E N A R      :", force_in::edge3, "mm"},
                {15, "4. K E N A R      :", force_in::edge4, "mm"},
                {16, "5. K E N A R      :", force_in::edge5, "mm"},
                {17, "TOPLAM  K E N A R :", force_in::total_edge, "mm"}},
    .plain = true,
    .result_title = screens::title<21, "   KESME HESAPLARI">(7),
    // The only screen with the wait notice; its line ends on row 25 scroll
    // the result header up to rows 2 and 3.
    .notice = screens::Notice::Wait,
    .result_box = screens::results<20, " KESME KUVVETİ  :", " SIYIRMA KUVVETİ:">(
        10, {{{cutting_force_kg, "kg"}, {stripping_force_kg, "kg"}}}),
    .wait_seconds = 20,
    .back = &menu,
    .location = screens::location(0x1A2B, 0x0330),
};

constinit const screens::Calculation punch_free{
    .name = "punch length, punch not in a bushing",
    .input_title = screens::title<15, " ZIMBA BOYU">(7),
    .prompts = kPunchPrompts,
    .result_title = screens::title<"ZIMBA BOYU">(7),
    .result_box = screens::result<"Zımba Boyu  :">(10, {punch_length_free, "mm"}),
    .back = &punch_menu,
    .location = screens::location(0x1A2B, 0x0340),
};

constinit const screens::Calculation punch_guided{
    .name = "punch length, punch in a bushing",
    .input_title = screens::title<"ZIMBA BOYU">(7),
    .prompts = kPunchPrompts,
    .result_box = screens::result<"Zımba Boyu  :">(10, {punch_length_guided, "mm"}),
    .back = &punch_menu,
    .location = screens::location(0x1A2B, 0x0350),
};

}  // namespace kalip::dies::cutting
