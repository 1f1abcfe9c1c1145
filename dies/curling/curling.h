// Curling dies: the family menu and its calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::curling {
extern const screens::Menu menu;
extern const screens::Calculation neutral_radius;
extern const screens::Calculation developed_length;
extern const screens::Calculation force;
extern const screens::Calculation entering_length;
}
