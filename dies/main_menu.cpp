#include "dies/main_menu.h"

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "screens/boxes.h"

namespace kalip::dies {

const shell::Menu& main_menu() {
  static const shell::Menu menu{
      .name = "main menu",
      .title = shell::title<25, "     KALIP  HESAPLARI">(4),
      .items = shell::items<21,
                            "KESME KALIPLARI",
                            "BÜKME KALIPLARI",
                            "ÇEKME KALIPLARI",
                            "KENARLAMA KALIPLARI",
                            "YUVARLAMA KALIPLARI",
                            "Ç I K I Ş">(7),
      .choices = {shell::Next::to(cutting::menu), shell::Next::to(bending::menu),
                  shell::Next::to(drawing::menu), shell::Next::to(flanging::menu),
                  shell::Next::to(curling::menu), shell::Next::to(shell::Frame::Closing)},
  };
  return menu;
}

}  // namespace kalip::dies
