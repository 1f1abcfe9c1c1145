// Cutting dies: the cutting menu, the clearance and punch-length menus and
// their calculations.
#pragma once

#include "screens/screens.h"

namespace kalip::dies::cutting {
extern const screens::Menu menu;

// Sub-menus.
extern const screens::Menu clearance_menu;
extern const screens::Menu punch_menu;

// Calculations.
extern const screens::Calculation clearance_thin;   // sheets up to 3 mm
extern const screens::Calculation clearance_thick;  // sheets above 3 mm
extern const screens::Calculation cutting_force;    // cutting and stripping force
extern const screens::Calculation punch_free;       // punch not in a bushing
extern const screens::Calculation punch_guided;     // punch in a bushing
}  // namespace kalip::dies::cutting
