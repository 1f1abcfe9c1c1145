// Bending dies: the family menu and its calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::bending {
extern const shell::Menu menu;
extern const shell::Calculation force;
}
