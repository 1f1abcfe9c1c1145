// Cutting dies: the cutting menu, the clearance and punch-length menus and
// their calculations.
#pragma once

#include "shell/screens.h"

namespace kalip::dies::cutting {
extern const shell::Menu menu;
}
