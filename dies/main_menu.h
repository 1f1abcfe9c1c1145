// The main menu: the five die families and the closing screen.
#pragma once

#include <vector>

#include "screens/screens.h"

namespace kalip::dies {

const screens::Menu& main_menu();

// Every calculation the main menu leads to, each once, menu by menu in the
// order of their items: a new calculation is in it as soon as a menu names it.
const std::vector<const screens::Calculation*>& calculations();

}  // namespace kalip::dies
