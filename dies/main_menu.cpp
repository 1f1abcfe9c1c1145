#include "dies/main_menu.h"

#include <algorithm>
#include <cstddef>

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

const std::vector<const shell::Calculation*>& calculations() {
  static const std::vector<const shell::Calculation*> all = [] {
    std::vector<const shell::Calculation*> found;
    std::vector<const shell::Menu*> menus{&main_menu()};
    for (std::size_t k = 0; k < menus.size(); ++k) {
      for (const shell::Next& next : menus[k]->choices) {
        if (next.kind == shell::Next::Kind::Menu &&
            std::find(menus.begin(), menus.end(), next.menu) == menus.end())
          menus.push_back(next.menu);
        if (next.kind == shell::Next::Kind::Input &&
            std::find(found.begin(), found.end(), next.calc) == found.end())
          found.push_back(next.calc);
      }
    }
    return found;
  }();
  return all;
}

}  // namespace kalip::dies
