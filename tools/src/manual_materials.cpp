// Writes a manual page with its table of material strengths filled in from
// the program's own table (dies/materials.h): the template's line
// `.\" materials table` becomes a tbl table.
//   kalip_manual_materials en|tr TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "dies/materials.h"

namespace {

constexpr std::string_view kMark = ".\\\" materials table";

// Text for roff: a minus or hyphen as \-, a line never starting with a dot.
std::string roff(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == '-') r += "\\-";
    else r += c;
  }
  return r;
}

// One format line a row (a rule takes none): a kind's heading spans the
// table, a grade's values take one column each.
std::string table(bool turkish) {
  using namespace kalip::dies;
  std::string formats = "l c s c s\nl c c c c\n";
  std::ostringstream rows;
  if (turkish)
    rows << "Sac;Çekme dayanımı \\(*s;Kesme dayanımı \\(*t\n"
            ";aralık;olağan;aralık;olağan\n";
  else
    rows << "Sheet;Tensile strength \\(*s;Shear strength \\(*t\n"
            ";range;typical;range;typical\n";
  rows << "_\n";
  int kind = -1;
  for (const Material& m : materials()) {
    if (m.kind != kind) {
      kind = m.kind;
      const MaterialKind& k = kind_of(m);
      formats += "l s s s s\n";
      rows << "\\fI" << roff(turkish ? k.turkish : k.english) << ", " << roff(k.standard) << "\\fP\n";
    }
    const Strengths s = strengths(m);
    formats += "l r n r n\n";
    rows << roff(m.name) << ';' << s.tensile_min << "\\(en" << s.tensile_max << ';'
         << s.tensile_typical << ';' << s.shear_min << "\\(en" << s.shear_max << ';'
         << s.shear_typical << '\n';
  }
  formats.back() = '.';
  return ".TS\ntab(;);\n" + formats + "\n" + rows.str() + ".TE\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string_view(argv[1]) != "en" && std::string_view(argv[1]) != "tr")) {
    std::fputs("usage: kalip_manual_materials en|tr TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::fprintf(stderr, "kalip_manual_materials: cannot read %s\n", argv[2]);
    return 1;
  }
  std::ostringstream out;
  int marks = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == kMark) {
      out << table(std::string_view(argv[1]) == "tr");
      ++marks;
    } else {
      out << line << '\n';
    }
  }
  if (marks != 1) {
    std::fprintf(stderr, "kalip_manual_materials: %s has %d lines '%s', not one\n", argv[2], marks,
                 std::string(kMark).c_str());
    return 1;
  }
  std::ofstream file(argv[3], std::ios::binary);  // the same page on every system
  file << out.str();
  file.close();
  if (!file) {
    std::fprintf(stderr, "kalip_manual_materials: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
