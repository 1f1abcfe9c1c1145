// The main menu: the five die families and the closing screen.
#pragma once

#include "screens/screens.h"

namespace kalip::dies {

const shell::Menu& main_menu();

}  // namespace kalip::dies
