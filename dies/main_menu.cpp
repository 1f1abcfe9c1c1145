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

const screens::Menu& main_menu() {
  static const screens::Menu menu{
      .name = "main menu",
      .title = screens::title<25, "     KALIP  HESAPLARI">(4),
      .items = screens::items<21,
                            "KESME KALIPLARI",
                            "BÜKME KALIPLARI",
                            "ÇEKME KALIPLARI",
                            "KENARLAMA KALIPLARI",
                            "YUVARLAMA KALIPLARI",
                            "Ç I K I Ş">(7),
      .choices = {screens::Next::to(cutting::menu), screens::Next::to(bending::menu),
                  screens::Next::to(drawing::menu), screens::Next::to(flanging::menu),
                  screens::Next::to(curling::menu), screens::Next::to(screens::Frame::Closing)},
  };
  return menu;
}

const std::vector<const screens::Calculation*>& calculations() {
  static const std::vector<const screens::Calculation*> all = [] {
    std::vector<const screens::Calculation*> found;
    std::vector<const screens::Menu*> menus{&main_menu()};
    for (std::size_t k = 0; k < menus.size(); ++k) {
      for (const screens::Next& next : menus[k]->choices) {
        if (next.kind == screens::Next::Kind::Menu &&
            std::find(menus.begin(), menus.end(), next.menu) == menus.end())
          menus.push_back(next.menu);
        if (next.kind == screens::Next::Kind::Input &&
            std::find(found.begin(), found.end(), next.calc) == found.end())
          found.push_back(next.calc);
      }
    }
    return found;
  }();
  return all;
}

}  // namespace kalip::dies
