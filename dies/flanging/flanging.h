// Flanging dies: the family menu and its calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::flanging {
extern const shell::Menu menu;
extern const shell::Calculation force;
}
