// Drawing dies: the family menu, the drawing-force menu and their
// calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::drawing {
extern const shell::Menu menu;
extern const shell::Calculation draws;
extern const shell::Calculation clearance;
extern const shell::Calculation blank_holder;
extern const shell::Calculation speed;
extern const shell::Calculation blank_diameter;

// The drawing-force menu and its three shapes; each result returns to it.
extern const shell::Menu force_menu;
extern const shell::Calculation cylindrical;
extern const shell::Calculation rectangular;
extern const shell::Calculation conical;
}
