#include "dies/cutting/cutting.h"

namespace kalip::dies::cutting {

using shell::Calculation;
using shell::Line;
using shell::Menu;
using shell::Next;
using shell::Notice;
using shell::Num;
using shell::Numbers;

namespace {

// Formulas, in the order the operations have always been done; every
// constant is a single-precision value.

Ext clearance_up_to_3mm(const Numbers& n) {
  return sqrt(Ext(n[Num::ShearStrength])) * Ext(0.005f) * Ext(n[Num::SheetThickness]);
}

Ext clearance_above_3mm(const Numbers& n) {
  return (Ext(n[Num::SheetThickness]) * Ext(0.015f) + Ext(-0.000225f)) *
         sqrt(Ext(n[Num::ShearStrength])) / Ext(2.0f);
}

Ext cut_length(const Numbers& n) {
  return Ext(n[Num::Edge1]) + Ext(n[Num::Edge2]) + Ext(n[Num::Edge3]) + Ext(n[Num::Edge4]) +
         Ext(n[Num::Edge5]) + Ext(n[Num::TotalEdge]);
}

Ext cutting_force_kg(const Numbers& n) {
  return cut_length(n) * Ext(n[Num::SecondSheetThickness]) * Ext(42.0f);
}

// One fifth of the cutting force, the product worked out again.
Ext stripping_force_kg(const Numbers& n) {
  return cut_length(n) * Ext(n[Num::SecondSheetThickness]) * Ext(42.0f) / Ext(5.0f);
}

// Euler's buckling length with pi taken as 3.14: k is 3.14 squared in single
// precision for a free punch, twice that for a punch in a bushing.
Ext punch_length(const Numbers& n, float k) {
  return sqrt(Ext(k) * Ext(n[Num::ElasticModulus]) * Ext(n[Num::MomentOfInertia]) /
              Ext(n[Num::KnownCuttingForce]));
}
Ext punch_length_free(const Numbers& n) { return punch_length(n, 9.859601f); }
Ext punch_length_guided(const Numbers& n) { return punch_length(n, 19.719202f); }

const std::vector<shell::Prompt> kPunchPrompts = {
    {11, "KESME KUVVETİ (KG)      :", Num::KnownCuttingForce},
    {12, "ELASTİKİYET MODÜLÜ (21500 KG/MM²) :", Num::ElasticModulus},
    {13, "ATALET MOMENTİ (MM4) :", Num::MomentOfInertia},
};

constexpr std::array<Line, 3> kPunchResultTitle = {{
    {7, "╔════════════╗"},
    {8, "║ ZIMBA BOYU ║"},
    {9, "╚════════════╝"},
}};

std::vector<shell::ResultLine> punch_result_box(shell::Formula f) {
  return {
      {10, "╔═══════════════╗"},
      {11, "║ Zımba Boyu  : ║", f},
      {12, "╚═══════════════╝"},
  };
}

constexpr std::array<Line, 3> kClearanceTitle = {{
    {7, "╔═══════════════╗"},
    {8, "║ KESME BOŞLUĞU ║"},
    {9, "╚═══════════════╝"},
}};

const std::vector<shell::Prompt> kClearancePrompts = {
    {11, "KESME MUKAVEMETİ (KG/MM²) :", Num::ShearStrength},
    {12, "SAÇ KALINLIĞI             :", Num::SheetThickness},
};

std::vector<shell::ResultLine> clearance_result_box(shell::Formula f) {
  return {
      {10, "╔═════════════════╗"},
      {11, "║ Kesme Boşluğu : ║", f},
      {12, "╚═════════════════╝"},
  };
}

}  // namespace

const Menu menu{
    .name = "cutting menu",
    .column = 26,
    .title =
        {
            {5, "╔════════════════════════╗"},
            {6, "║    KESME KALIPLARI     ║"},
            {7, "╚════════════════════════╝"},
        },
    .items =
        {
            {8, "╔═══╦════════════════════╗"},
            {9, "║ 1 ║ KESME BOŞLUĞU      ║"},
            {10, "╠═══╬════════════════════╣"},
            {11, "║ 2 ║ KESME KUVVETİ      ║"},
            {12, "╠═══╬════════════════════╣"},
            {13, "║ 3 ║ ZIMBA BOYU         ║"},
            {14, "╠═══╬════════════════════╣"},
            {15, "║ 4 ║ A N A  M E N Ü     ║"},
            {16, "╚═══╩════════════════════╝"},
        },
    .prompt_row = 21,
    .choices =
        {
            Next::to(clearance_menu),
            Next::input(cutting_force),
            Next::to(punch_menu),
            Next::to(shell::Frame::MainMenu),
        },
};

const Menu clearance_menu{
    .name = "clearance menu",
    .column = 26,
    .title =
        {
            {5, "╔════════════════════════╗"},
            {6, "║    KESME BOŞLUĞU       ║"},
            {7, "╚════════════════════════╝"},
        },
    .items =
        {
            {11, "╔═══╦═══════════════════════════╗"},
            {12, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"},
            {13, "╠═══╬═══════════════════════════╣"},
            {14, "║ 2 ║ 3mm'den Büyük Saçlar için ║"},
            {15, "╠═══╬═══════════════════════════╣"},
            {16, "║ 3 ║   A N A  M E N Ü          ║"},
            {17, "╚═══╩═══════════════════════════╝"},
        },
    .prompt_row = 21,
    // The last item is labelled as the main menu and leads to the cutting menu.
    .choices =
        {
            Next::input(clearance_thin),
            Next::input(clearance_thick),
            Next::to(menu),
        },
};

const Menu punch_menu{
    .name = "punch-length menu",
    .column = 26,
    .title =
        {
            {5, "╔════════════════╗"},
            {6, "║   ZIMBA BOYU   ║"},
            {7, "╚════════════════╝"},
        },
    .items =
        {
            {11, "╔═══╦═══════════════════════════╗"},
            {12, "║ 1 ║ Zımba Burç İçinde Değilse ║"},
            {13, "╠═══╬═══════════════════════════╣"},
            {14, "║ 2 ║ Zımba Burç İçinde İse     ║"},
            {15, "╠═══╬═══════════════════════════╣"},
            {16, "║ 3 ║   A N A  M E N Ü          ║"},
            {17, "╚═══╩═══════════════════════════╝"},
        },
    .prompt_row = 21,
    .choices =
        {
            Next::input(punch_free),
            Next::input(punch_guided),
            Next::to(menu),
        },
};

const Calculation clearance_thin{
    .name = "cutting clearance, sheets up to 3 mm",
    .input_column = 26,
    .input_title = kClearanceTitle,
    .prompts = kClearancePrompts,
    .plain = true,
    .result_title = kClearanceTitle,
    .notice = Notice::Continue,
    .result_box = clearance_result_box(clearance_up_to_3mm),
    .wait_seconds = 10,
    .back = &clearance_menu,
    .location = 0x1A2B0310,
};

const Calculation clearance_thick{
    .name = "cutting clearance, sheets above 3 mm",
    .input_column = 26,
    .input_title = kClearanceTitle,
    .prompts = kClearancePrompts,
    .plain = true,
    .result_title = kClearanceTitle,
    .notice = Notice::Continue,
    .result_box = clearance_result_box(clearance_above_3mm),
    .wait_seconds = 10,
    .back = &clearance_menu,
    .location = 0x1A2B0320,
};

const Calculation cutting_force{
    .name = "cutting and stripping force",
    .input_column = 26,
    .input_title = {{
        {7, "╔═══════════════════╗"},
        {8, "║  KESME HESAPLARI  ║"},
        {9, "╚═══════════════════╝"},
    }},
    .prompts =
        {
            {11, "SAÇ KALINLIĞI     :", Num::SecondSheetThickness},
            {12, "1. K E N A R      :", Num::Edge1},
            {13, "2. K E N A R      :", Num::Edge2},
            {14, "3. K E N A R      :", Num::Edge3},
            {15, "4. K E N A R      :", Num::Edge4},
            {16, "5. K E N A R      :", Num::Edge5},
            {17, "TOPLAM  K E N A R :", Num::TotalEdge},
        },
    .plain = true,
    .result_title = {{
        {7, "╔═════════════════════╗"},
        {8, "║   KESME HESAPLARI   ║"},
        {9, "╚═════════════════════╝"},
    }},
    // The only screen with the wait notice; its line ends on row 25 scroll
    // the result header up to rows 2 and 3.
    .notice = Notice::Wait,
    .result_box =
        {
            {10, "╔════════════════════╗"},
            {11, "║ KESME KUVVETİ  :   ║", cutting_force_kg},
            {12, "╠════════════════════╣"},
            {13, "║ SIYIRMA KUVVETİ:   ║", stripping_force_kg},
            {14, "╚════════════════════╝"},
        },
    .wait_seconds = 20,
    .back = &menu,
    .location = 0x1A2B0330,
};

const Calculation punch_free{
    .name = "punch length, punch not in a bushing",
    .input_column = 26,
    .input_title = {{
        {7, "╔═══════════════╗"},
        {8, "║ ZIMBA BOYU    ║"},
        {9, "╚═══════════════╝"},
    }},
    .prompts = kPunchPrompts,
    .plain = false,
    .result_title = kPunchResultTitle,
    .notice = Notice::Continue,
    .result_box = punch_result_box(punch_length_free),
    .wait_seconds = 10,
    .back = &punch_menu,
    .location = 0x1A2B0340,
};

const Calculation punch_guided{
    .name = "punch length, punch in a bushing",
    .input_column = 26,
    .input_title = kPunchResultTitle,
    .prompts = kPunchPrompts,
    .plain = false,
    .result_title = kPunchResultTitle,
    .notice = Notice::Continue,
    .result_box = punch_result_box(punch_length_guided),
    .wait_seconds = 10,
    .back = &punch_menu,
    .location = 0x1A2B0350,
};

}  // namespace kalip::dies::cutting
