// Curling dies: the family menu and its calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::curling {
extern const shell::Menu menu;
extern const shell::Calculation neutral_radius;
extern const shell::Calculation developed_length;
extern const shell::Calculation force;
extern const shell::Calculation entering_length;
}
