/*
 * Converts the material table's strengths from MPa to printed kg/mm² and checks at compile time
 * that each material's kind is a valid index.
 */
#include "dies/materials.h"

#include <cstdio>

namespace kalip::dies {

namespace {

std::string kg_mm2(double mpa) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", mpa / kMpaPerKgMm2);
  return b;
}

// Every material names a kind of the table.
constexpr bool kinds_are_known() {
  for (const Material& m : kMaterials)
    if (m.kind < 0 || m.kind >= static_cast<int>(std::size(kMaterialKinds))) return false;
  return true;
}
static_assert(kinds_are_known());

}  // namespace

// Each value is computed in MPa and rounded once, when printed: DC01's 270 to 410 gives "27.5",
// "41.8" and a middle of "34.7".
Strengths strengths(const Material& m) {
  const double lo = m.tensile_min_mpa, hi = m.tensile_max_mpa, mid = (lo + hi) / 2;
  return {kg_mm2(lo), kg_mm2(hi), kg_mm2(mid),
          kg_mm2(kShearRatio * lo), kg_mm2(kShearRatio * hi), kg_mm2(kShearRatio * mid)};
}

std::span<const Material> materials() { return kMaterials; }

const MaterialKind& kind_of(const Material& m) { return kMaterialKinds[m.kind]; }

}  // namespace kalip::dies
