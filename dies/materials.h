// Typical strengths of the sheet materials a workshop cuts and draws, to
// type in where a calculation asks for the shear strength τ or the tensile
// strength σ. The one table that the manual pages and the browser page
// print.
#pragma once

#include <span>
#include <string>

namespace kalip::dies {

// A kind of material and the standard its tensile ranges are taken from.
struct MaterialKind {
  const char* english;
  const char* turkish;
  const char* standard;  // "EN 10130"
};

// One grade and temper: the standard's range of the tensile strength Rm in
// N/mm² (MPa), for sheet under 3 mm.
struct Material {
  int kind;          // index into kMaterialKinds
  const char* name;  // "DC04", "EN AW-5754 H22"
  int tensile_min_mpa;
  int tensile_max_mpa;
};

inline constexpr MaterialKind kMaterialKinds[] = {
    {"Low-carbon steel for cold forming", "Soğuk şekillendirme için düşük karbonlu çelik",
     "EN 10130"},
    {"Structural steel", "Yapı çeliği", "EN 10025-2"},
    {"Stainless steel, cold-rolled", "Paslanmaz çelik, soğuk haddelenmiş", "EN 10088-2"},
    {"Aluminium and aluminium alloys", "Alüminyum ve alüminyum alaşımları",
     "EN 485-2 (EN 573-3)"},
    {"Copper", "Bakır", "EN 1652"},
    {"Brass", "Pirinç", "EN 1652"},
};

inline constexpr Material kMaterials[] = {
    {0, "DC01", 270, 410},
    {0, "DC03", 270, 370},
    {0, "DC04", 270, 350},
    {1, "S235JR", 360, 510},
    {1, "S275JR", 430, 580},
    {1, "S355JR", 510, 680},
    {2, "1.4301 (X5CrNi18-10)", 540, 750},
    {3, "EN AW-1050A O", 65, 95},
    {3, "EN AW-1050A H14", 105, 145},
    {3, "EN AW-3003 O", 95, 135},
    {3, "EN AW-5754 O", 190, 240},
    {3, "EN AW-5754 H22", 220, 270},
    {4, "Cu-DHP R220", 220, 260},
    {4, "Cu-DHP R240", 240, 300},
    {5, "CuZn37 R300", 300, 370},
    {5, "CuZn37 R350", 350, 440},
};

// 1 kg/mm² is 9.80665 N/mm² (the standard acceleration of gravity).
inline constexpr double kMpaPerKgMm2 = 9.80665;
// The shear strength from the tensile strength, τ ≈ 0.8 σ: the usual ratio
// of cutting-force calculations. For aluminium and copper alloys the real
// ratio is lower (about 0.6 to 0.7): the force comes out on the safe side.
inline constexpr double kShearRatio = 0.8;

// A material's values in kg/mm², each printed with one decimal ("27.5"):
// the range, and its middle as the typical value.
struct Strengths {
  std::string tensile_min, tensile_max, tensile_typical;
  std::string shear_min, shear_max, shear_typical;
};
Strengths strengths(const Material& m);

std::span<const Material> materials();
const MaterialKind& kind_of(const Material& m);

}  // namespace kalip::dies
