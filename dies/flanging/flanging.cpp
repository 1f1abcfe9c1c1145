// The flanging menu and the flanging force.
#include "dies/flanging/flanging.h"

namespace kalip::dies::flanging {
namespace {

using shell::Num;

// 3.4540002 is the single one step above the one nearest to 3.454.
Ext flanging_force(const shell::Numbers& n) {
  return (Ext(n[Num::SecondDiameter]) - n[Num::FirstDiameter]) * 3.4540002f *
         n[Num::SheetThickness] * 0.6f * n[Num::TensileStrength];
}

}  // namespace

const shell::Menu menu{
    .name = "flanging",
    .column = 26,
    .title = {{7, "╔═════════════════════╗"},
              {8, "║ KENARLAMA KALIPLARI ║"},
              {9, "╚═════════════════════╝"}},
    .items = {{10, "╔═══╦═════════════════════╗"},
              {11, "║ 1 ║ KENARLAMA KUVVETİ   ║"},
              {12, "╠═══╬═════════════════════╣"},
              {13, "║ 2 ║ A N A  M E N Ü      ║"},
              {14, "╚═══╩═════════════════════╝"}},
    .prompt_row = 21,
    .choices = {shell::Next::input(force), shell::Next::to(shell::Frame::MainMenu)},
};

const shell::Calculation force{
    .name = "flanging force",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════════╗"},
                     {8, "║ KENARLAMA KUVVETİ ║"},
                     {9, "╚═══════════════════╝"}}},
    .prompts = {{12, "SAÇ KALINLIĞI           :", Num::SheetThickness},
                {13, "ORTALAMA KENARLAMA ÇAPI :", Num::SecondDiameter},
                {14, "DELME ÇAPI              :", Num::FirstDiameter},
                {15, "ÇEKME DAYANIMI          :", Num::TensileStrength}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════════╗"},
                      {8, "║ KENARLAMA KUVVETİ ║"},
                      {9, "╚═══════════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═════════════════════╗"},
                   {11, "║ KENARLAMA KUVVETİ : ║", flanging_force},
                   {12, "╚═════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x4D010000,
};

}  // namespace kalip::dies::flanging
