/*
 * Builds the main menu and, from it, the lists of the menus and calculations that can be reached
 * through menu choices. The first call to either list walks the choices breadth first from the
 * main menu and keeps the result for the life of the program; later calls return references to the
 * same vectors. Nothing is registered by hand, so a calculation that no menu offers is not listed.
 */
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
  static constinit const screens::Menu menu{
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

namespace {

// The menus and calculations, found by one walk through the choices.
struct Tables {
  std::vector<const screens::Menu*> menus;
  std::vector<const screens::Calculation*> calculations;
};

const Tables& tables() {
  static const Tables all = [] {
    Tables t;
    t.menus.push_back(&main_menu());
    // By index, since push_back inside the loop grows the vector and may move its storage; the
    // vector is also the queue of menus still to visit.
    for (std::size_t k = 0; k < t.menus.size(); ++k) {
      for (const screens::Next& next : t.menus[k]->choices) {
        // The check for known menus is what ends the walk: the drawing-force menu leads back to
        // the drawing menu.
        if (next.kind == screens::Next::Kind::Menu &&
            std::find(t.menus.begin(), t.menus.end(), next.menu) == t.menus.end())
          t.menus.push_back(next.menu);
        if (next.kind == screens::Next::Kind::Input &&
            std::find(t.calculations.begin(), t.calculations.end(), next.calc) ==
                t.calculations.end())
          t.calculations.push_back(next.calc);
      }
    }
    return t;
  }();
  return all;
}

}  // namespace

const std::vector<const screens::Menu*>& menus() { return tables().menus; }
const std::vector<const screens::Calculation*>& calculations() { return tables().calculations; }

}  // namespace kalip::dies
