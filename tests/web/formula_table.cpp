// A table of every formula's printed result for many pseudo-random inputs,
// the same on every platform that runs it: the browser build's numbers are
// compared with the native build's by comparing two of these tables.
//   formula_table [count]
// One line a case: calculation, result line, the inputs as exact hex
// floats, then the printed text or the run-time error number.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dies/bending/bending.h"
#include "dies/curling/curling.h"
#include "dies/cutting/cutting.h"
#include "dies/drawing/drawing.h"
#include "dies/flanging/flanging.h"
#include "numbers/number.h"
#include "terminal/run_time_error.h"

namespace {

using kalip::shell::Calculation;

// splitmix64: the same sequence everywhere.
struct Random {
  std::uint64_t s;
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

// Values of the kinds people type and the kinds that stress the rounding.
float value(Random& r) {
  switch (r.next() % 6) {
    case 0: return static_cast<float>(r.next() % 11);                        // small whole numbers
    case 1: return static_cast<float>(std::round(r.unit() * 100000) / 100);  // two decimals
    case 2: return static_cast<float>(r.unit() * 1000);                      // any float up to 1000
    case 3: return static_cast<float>(r.unit() * 10 - 5);                    // small, either sign
    case 4: {                                                                // any magnitude
      const double e = r.unit() * 76 - 38;
      return static_cast<float>((r.next() & 1 ? -1 : 1) * std::pow(10.0, e));
    }
    default: {  // any finite bit pattern
      for (;;) {
        const auto bits = static_cast<std::uint32_t>(r.next());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) return f;
      }
    }
  }
}

struct Named {
  const char* name;
  const Calculation* calc;
};

const Named kAll[] = {
    {"bending.force", &kalip::dies::bending::force},
    {"curling.neutral_radius", &kalip::dies::curling::neutral_radius},
    {"curling.developed_length", &kalip::dies::curling::developed_length},
    {"curling.force", &kalip::dies::curling::force},
    {"curling.entering_length", &kalip::dies::curling::entering_length},
    {"cutting.clearance_thin", &kalip::dies::cutting::clearance_thin},
    {"cutting.clearance_thick", &kalip::dies::cutting::clearance_thick},
    {"cutting.cutting_force", &kalip::dies::cutting::cutting_force},
    {"cutting.punch_free", &kalip::dies::cutting::punch_free},
    {"cutting.punch_guided", &kalip::dies::cutting::punch_guided},
    {"drawing.draws", &kalip::dies::drawing::draws},
    {"drawing.clearance", &kalip::dies::drawing::clearance},
    {"drawing.blank_holder", &kalip::dies::drawing::blank_holder},
    {"drawing.speed", &kalip::dies::drawing::speed},
    {"drawing.blank_diameter", &kalip::dies::drawing::blank_diameter},
    {"drawing.cylindrical", &kalip::dies::drawing::cylindrical},
    {"drawing.rectangular", &kalip::dies::drawing::rectangular},
    {"drawing.conical", &kalip::dies::drawing::conical},
    {"flanging.force", &kalip::dies::flanging::force},
};

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
  Random r{20261223};
  for (const Named& c : kAll) {
    for (long i = 0; i < count; ++i) {
      kalip::shell::Numbers n;
      std::string inputs;
      for (const kalip::shell::Prompt& p : c.calc->prompts) {
        const float v = value(r);
        n[p.target] = v;
        char buf[40];
        std::snprintf(buf, sizeof buf, " %a", static_cast<double>(v));
        inputs += buf;
      }
      int line = 0;
      for (const kalip::shell::ResultLine& l : c.calc->result_box) {
        if (!l.value) continue;
        std::string out;
        try {
          out = "\"" + kalip::format_number(l.value(kalip::shell::Inputs(n)).to_single()) + "\"";
        } catch (const kalip::RunTimeError& e) {
          out = "error " + std::to_string(e.number);
        }
        std::printf("%s %d%s -> %s\n", c.name, line++, inputs.c_str(), out.c_str());
      }
    }
  }
  return 0;
}
