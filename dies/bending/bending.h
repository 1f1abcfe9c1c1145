// Bending dies: the family menu and its calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::bending {
extern const screens::Menu menu;
extern const screens::Calculation force;
}
