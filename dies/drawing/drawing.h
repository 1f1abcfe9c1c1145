// Drawing dies: the family menu, the drawing-force menu and their
// calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::drawing {
extern const screens::Menu menu;
extern const screens::Calculation draws;
extern const screens::Calculation clearance;
extern const screens::Calculation blank_holder;
extern const screens::Calculation speed;
extern const screens::Calculation blank_diameter;

// The drawing-force menu and its three shapes; each result returns to it.
extern const screens::Menu force_menu;
extern const screens::Calculation cylindrical;
extern const screens::Calculation rectangular;
extern const screens::Calculation conical;
}
