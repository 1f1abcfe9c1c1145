// The main menu: the five die families and the closing screen.
#pragma once

#include <vector>

#include "screens/screens.h"

namespace kalip::dies {

const screens::Menu& main_menu();

// Every menu the main menu leads to, the main menu first, and every
// calculation, each once, menu by menu in the order of their items: a new
// menu or calculation is in them as soon as a menu names it.
const std::vector<const screens::Menu*>& menus();
const std::vector<const screens::Calculation*>& calculations();

}  // namespace kalip::dies
