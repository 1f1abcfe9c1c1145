#include "terminal/decoder/key_sequences.h"

#include "terminal/decoder/key_forms.h"

namespace kalip {

namespace {

using namespace keyform;

bool parameter_byte(std::uint8_t c) { return c >= 0x20 && c <= 0x3F; }
bool final_byte(std::uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// Where the parameter and intermediate bytes from j end: at the first other
// byte, at n, or at kMaxSequence from p. rxvt's Shift form (CSI 2$) ends
// in "$", when no marker came first.
std::size_t parameters_end(const std::uint8_t* p, std::size_t n, std::size_t j,
                           std::uint8_t marker) {
  while (j < KeySequences::kMaxSequence && j < n && parameter_byte(p[j]) &&
         !(p[j] == '$' && marker == 0)) {
    ++j;
  }
  return j;
}

// The modifier value that the digits from b to e stand for: 1 when none.
long ss3_modifiers(const std::uint8_t* b, const std::uint8_t* e) {
  if (b == e) return 1;
  long value = 0;
  for (; b != e; ++b) value = value * 10 + (*b - '0');
  return value;
}

}  // namespace

std::size_t KeySequences::csi(const std::uint8_t* p, std::size_t n, std::size_t start,
                              bool force, bool alt, bool protocol,
                              std::vector<InputEvent>& out) {
  if (start == n) return force ? n : 0;
  if (p[start] == '[') return linux_csi(p, n, start + 1, force, alt, out);
  if (p[start] == 'M') return x10_mouse(n, start + 1, force);
  std::size_t j = start;
  std::uint8_t marker = 0;
  if (p[j] >= '<' && p[j] <= '?') marker = p[j++];
  const std::size_t params_begin = j;
  j = parameters_end(p, n, j, marker);
  if (j >= kMaxSequence) {
    flood_ = true;
    return j;
  }
  if (j == n) return force ? n : 0;
  const std::uint8_t final = p[j];
  // No sequence: the byte that broke it is decoded afresh.
  if (final != '$' && !final_byte(final)) return j;
  const Params params(p + params_begin, p + j);
  // Sequences with another marker (mouse reports and the like) give nothing.
  if (!replies_.collect(marker, params, final) && marker == 0) {
    csi_key(params, static_cast<char>(final), alt, protocol, out);
  }
  return j + 1;
}

// The Linux console's F1..F5, CSI [ A .. E; j is past the second "[".
std::size_t KeySequences::linux_csi(const std::uint8_t* p, std::size_t n, std::size_t j,
                                    bool force, bool alt, std::vector<InputEvent>& out) {
  if (j == n) return force ? n : 0;
  const std::uint8_t f = p[j];
  if (!final_byte(f)) return j;
  linux_key(static_cast<char>(f), alt, out);
  return j + 1;
}

std::size_t KeySequences::ss3(const std::uint8_t* p, std::size_t n, std::size_t start,
                              bool force, bool alt, bool protocol,
                              std::vector<InputEvent>& out) {
  std::size_t j = start;
  while (j < n && j - start < 2 && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == n) return force ? n : 0;
  const std::uint8_t f = p[j];
  if (!final_byte(f)) {
    // ESC O and a byte that ends no sequence: Alt+O, then that byte.
    if (j == start && p[0] == kEsc && start == 2) out.push_back(alt_byte('O'));
    return j;
  }
  ss3_key(ss3_modifiers(p + start, p + j), static_cast<char>(f), alt, protocol, out);
  return j + 1;
}

// An X10 mouse report: CSI M, then the button, the column and the row as
// three bytes of any value (mouse tracking left on by an earlier program
// sends them). Thrown away, as the other forms of mouse report are.
std::size_t KeySequences::x10_mouse(std::size_t n, std::size_t j, bool force) {
  constexpr std::size_t kReportBytes = 3;
  if (n < j + kReportBytes) return force ? n : 0;
  return j + kReportBytes;
}

bool KeySequences::flood_takes(std::uint8_t b) {
  if (parameter_byte(b)) return true;
  flood_ = false;
  return final_byte(b);  // the flood's final byte
}

}  // namespace kalip
