#include "dies/main_menu.h"

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"

namespace kalip::dies {

using shell::Frame;
using shell::Next;

const shell::Menu& main_menu() {
  static const shell::Menu menu{
      "main menu",
      26,
      {
          {4, "╔═════════════════════════╗"},
          {5, "║     KALIP  HESAPLARI    ║"},
          {6, "╚═════════════════════════╝"},
      },
      {
          {7, "╔═══╦═════════════════════╗"},
          {8, "║ 1 ║ KESME KALIPLARI     ║"},
          {9, "╠═══╬═════════════════════╣"},
          {10, "║ 2 ║ BÜKME KALIPLARI     ║"},
          {11, "╠═══╬═════════════════════╣"},
          {12, "║ 3 ║ ÇEKME KALIPLARI     ║"},
          {13, "╠═══╬═════════════════════╣"},
          {14, "║ 4 ║ KENARLAMA KALIPLARI ║"},
          {15, "╠═══╬═════════════════════╣"},
          {16, "║ 5 ║ YUVARLAMA KALIPLARI ║"},
          {17, "╠═══╬═════════════════════╣"},
          {18, "║ 6 ║ Ç I K I Ş           ║"},
          {19, "╚═══╩═════════════════════╝"},
      },
      21,
      {
          Next::to(dies::cutting::menu),
          Next::to(dies::bending::menu),
          Next::to(dies::drawing::menu),
          Next::to(dies::flanging::menu),
          Next::to(dies::curling::menu),
          Next::to(Frame::Closing),
      },
  };
  return menu;
}

}  // namespace kalip::dies
