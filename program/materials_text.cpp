#include "program/materials_text.h"

#include <cstdio>
#include <string_view>

#include "dies/materials.h"

namespace kalip::program {
namespace {

// The words of the table in one language.
struct Words {
  const char* intro;  // with %s for kg/mm² per N/mm² and for the shear ratio
  const char* sheet;
  const char* tensile;
  const char* shear;
  const char* range;
  const char* typical;
};

constexpr Words kEnglish{
    "Typical strengths of sheet under 3 mm, in kg/mm² (1 kg/mm² = %s N/mm²).\n"
    "The tensile strength is the range that the standard named beside each kind\n"
    "gives for the grade and temper; the shear strength is %s times it, the\n"
    "usual ratio of cutting-force calculations (for aluminium, copper and brass\n"
    "the real ratio is lower, about 0.6 to 0.7: the force comes out on the safe\n"
    "side). Typical is the middle of the range; the material's certificate gives\n"
    "the real value.\n",
    "Sheet", "Tensile strength", "Shear strength", "range", "typical"};

constexpr Words kTurkish{
    "3 mm'den ince sac için olağan dayanımlar, kg/mm² (1 kg/mm² = %s N/mm²).\n"
    "Çekme dayanımı, her türün yanında adı geçen standardın o kalite ve durum\n"
    "için verdiği aralıktır; kesme dayanımı bunun %s katıdır, kesme kuvveti\n"
    "hesaplarında olağan oran budur (alüminyum, bakır ve pirinçte gerçek oran\n"
    "daha düşüktür, 0.6 ile 0.7 kadar: kuvvet güvenli yanda kalır). Olağan değer\n"
    "aralığın ortasıdır; gerçek değeri malzemenin sertifikası verir.\n",
    "Sac", "Çekme dayanımı", "Kesme dayanımı", "aralık", "olağan"};

// Where each column starts: the sheet, then the tensile range and typical
// value, then the shear range and typical value.
constexpr std::size_t kColumns[] = {0, 26, 38, 49, 61};

// Characters, not bytes: every letter here takes one column.
std::size_t columns(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// One line of the table: each field from its column, no blanks at the end.
std::string line(std::initializer_list<std::string_view> fields) {
  std::string out;
  std::size_t at = 0, i = 0;
  for (const std::string_view field : fields) {
    const std::size_t column = kColumns[i++];
    if (field.empty()) continue;
    // A field that reaches the next column still keeps a blank before it.
    if (at > 0 && at >= column) {
      out += ' ';
      ++at;
    }
    for (; at < column; ++at) out += ' ';
    out += field;
    at += columns(field);
  }
  return out + '\n';
}

std::string number(const char* format, double value) {
  char b[32];
  std::snprintf(b, sizeof b, format, value);
  return b;
}

}  // namespace

std::string materials_text(Language language) {
  using namespace kalip::dies;
  const bool tr = language == Language::Turkish;
  const Words& w = tr ? kTurkish : kEnglish;
  std::string out;
  {
    const std::string per = number("%g", kMpaPerKgMm2), ratio = number("%g", kShearRatio);
    char b[1024];
    std::snprintf(b, sizeof b, w.intro, per.c_str(), ratio.c_str());
    out = b;
  }
  out += '\n';
  out += line({w.sheet, w.tensile, "", w.shear});
  out += line({"", w.range, w.typical, w.range, w.typical});
  int kind = -1;
  for (const Material& m : materials()) {
    if (m.kind != kind) {
      kind = m.kind;
      const MaterialKind& k = kind_of(m);
      out += std::string(tr ? k.turkish : k.english) + ", " + k.standard + '\n';
    }
    const Strengths s = strengths(m);
    out += line({std::string("  ") + m.name, s.tensile_min + "-" + s.tensile_max, s.tensile_typical,
                 s.shear_min + "-" + s.shear_max, s.shear_typical});
  }
  return out;
}

}  // namespace kalip::program
