// The bending menu and the bending force.
#include "dies/bending/bending.h"

namespace kalip::dies::bending {
namespace {

using shell::Num;

// The total edge length is a term of its own, added to the five edges.
Ext bending_force(const shell::Numbers& n) {
  const Ext sum = Ext(n[Num::Edge1]) + n[Num::Edge2] + n[Num::Edge3] +
                  n[Num::Edge4] + n[Num::Edge5] + n[Num::TotalEdge];
  return sum * 0.22f * n[Num::SheetThickness] * n[Num::TensileStrength];
}

}  // namespace

const shell::Menu menu{
    .name = "bending",
    .column = 26,
    .title = {{7, "╔════════════════════════╗"},
              {8, "║    BÜKME KALIPLARI     ║"},
              {9, "╚════════════════════════╝"}},
    .items = {{10, "╔═══╦═════════════════════╗"},
              {11, "║ 1 ║ BÜKME KUVVETİ       ║"},
              {12, "╠═══╬═════════════════════╣"},
              {13, "║ 2 ║ A N A  M E N Ü      ║"},
              {14, "╚═══╩═════════════════════╝"}},
    .prompt_row = 21,
    .choices = {shell::Next::input(force), shell::Next::to(shell::Frame::MainMenu)},
};

const shell::Calculation force{
    .name = "bending force",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════╗"},
                     {8, "║ BÜKME KUVVETİ ║"},
                     {9, "╚═══════════════╝"}}},
    .prompts = {{12, "1. KENAR                :", Num::Edge1},
                {13, "2. KENAR                :", Num::Edge2},
                {14, "3. KENAR                :", Num::Edge3},
                {15, "4. KENAR                :", Num::Edge4},
                {16, "5. KENAR                :", Num::Edge5},
                {17, "TOPLAM KENAR            :", Num::TotalEdge},
                {18, "SAÇ KALINLIĞI           :", Num::SheetThickness},
                {19, "ÇEKME DAYANIMI          :", Num::TensileStrength}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════╗"},
                      {8, "║ BÜKME KUVVETİ ║"},
                      {9, "╚═══════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔════════════════╗"},
                   {11, "║ BÜKME KUVVETİ: ║", bending_force},
                   {12, "╚════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x2B010000,
};

}  // namespace kalip::dies::bending
