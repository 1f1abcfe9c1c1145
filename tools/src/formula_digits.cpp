// Prints what every formula of the die families gives over a fixed table of
// pseudo-random inputs, one line a case, fields split by tabs: the
// calculation, the inputs' bits, then for each result the printed text (or
// the run-time error) and the extended result rounded to double. Run on two machines and compare the outputs: the
// printed column must agree even where the extended format differs.
//   kalip_formula_digits [CASES_PER_CALCULATION]
//   kalip_formula_digits --eval "CALCULATION" VALUE...   what its result
//     screen prints for these typed values (for the manual's examples)
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dies/main_menu.h"
#include "numbers/number.h"
#include "terminal/model/run_time_error.h"

namespace {

using namespace kalip;


// Values a student types: whole numbers, a few decimals, now and then zero,
// a negative or a huge value. Only the generator's raw output is used, which
// the standard fixes, so both machines see the same table.
float input(std::mt19937& rng) {
  const std::uint32_t kind = static_cast<std::uint32_t>(rng() % 16);
  const auto r = static_cast<std::uint32_t>(rng());
  switch (kind) {
    case 0: return 0.0f;
    case 1: return -static_cast<float>(r % 1000) / 10.0f;
    case 2: return static_cast<float>(r % 100000) * 1e3f;
    case 3: return static_cast<float>(r % 1000) / 1000.0f;
    case 4: {  // any finite single
      float f;
      std::uint32_t bits = r & 0xFF7FFFFFu;  // no infinities or NaNs
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    case 5: case 6: case 7: return static_cast<float>(r % 100);
    default: return static_cast<float>(r % 100000) / 100.0f;
  }
}

std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

// The printed results of one calculation for values typed at its prompts.
int eval(int argc, char** argv) {
  for (const screens::Calculation* calc : dies::calculations()) {
    if (calc->name != std::string_view(argv[2])) continue;
    if (static_cast<std::size_t>(argc - 3) != calc->prompts.size()) {
      std::fprintf(stderr, "%s takes %zu values\n", argv[2], calc->prompts.size());
      return 2;
    }
    screens::Numbers n;
    for (std::size_t i = 0; i < calc->prompts.size(); ++i)
      n[calc->prompts[i].target] = static_cast<float>(read_number(argv[3 + i]).value);
    for (const screens::ResultLine& l : calc->result_box) {
      if (!l.value) continue;
      try {
        std::printf("[%s]\n", format_number(l.value(screens::Inputs(n)).to_single()).c_str());
      } catch (const RunTimeError& err) {
        std::printf("error %d\n", err.number);
      }
    }
    return 0;
  }
  std::fprintf(stderr, "no calculation '%s'\n", argv[2]);
  return 2;
}

int main(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "--eval") return eval(argc, argv);
  const long per = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
  std::mt19937 rng(20261223);
  for (const screens::Calculation* calc : dies::calculations()) {
    std::vector<screens::Formula> formulas;
    for (const screens::ResultLine& l : calc->result_box)
      if (l.value) formulas.push_back(l.value);
    for (long k = 0; k < per; ++k) {
      screens::Numbers n;
      std::string line = calc->name;
      line += '\t';
      for (const screens::Prompt& p : calc->prompts) {
        const float v = input(rng);
        n[p.target] = v;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08" PRIX32 " ", bits_of(v));
        line += buf;
      }
      for (screens::Formula f : formulas) {
        try {
          const Ext e = f(screens::Inputs(n));
          char buf[64];
          std::snprintf(buf, sizeof buf, "\t%a", static_cast<double>(e.value()));
          line += "\t" + format_number(e.to_single()) + buf;
        } catch (const RunTimeError& err) {
          line += "\terror " + std::to_string(err.number) + "\t-";
        }
      }
      std::puts(line.c_str());
    }
  }
  return 0;
}
