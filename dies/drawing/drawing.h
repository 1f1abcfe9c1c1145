// Drawing dies: the family menu and its calculations.
#pragma once

#include "shell/screens.h"

namespace kalip::dies::drawing {
extern const shell::Menu menu;
}
