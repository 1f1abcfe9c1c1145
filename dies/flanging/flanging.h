// Flanging dies: the family menu and its calculations.
#pragma once

#include "shell/screens.h"

namespace kalip::dies::flanging {
extern const shell::Menu menu;
extern const shell::Calculation force;
}
