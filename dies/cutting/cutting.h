// Cutting dies: the cutting menu, the clearance and punch-length menus and
// their calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::cutting {
extern const shell::Menu menu;

// Sub-menus.
extern const shell::Menu clearance_menu;
extern const shell::Menu punch_menu;

// Calculations.
extern const shell::Calculation clearance_thin;   // sheets up to 3 mm
extern const shell::Calculation clearance_thick;  // sheets above 3 mm
extern const shell::Calculation cutting_force;    // cutting and stripping force
extern const shell::Calculation punch_free;       // punch not in a bushing
extern const shell::Calculation punch_guided;     // punch in a bushing
}  // namespace kalip::dies::cutting
