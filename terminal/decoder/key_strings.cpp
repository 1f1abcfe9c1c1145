#include "terminal/decoder/key_strings.h"

#include "terminal/model/cp857.h"
#include "terminal/model/keys.h"

namespace kalip {

namespace {

constexpr std::uint8_t kBel = 7;
constexpr char32_t kDcs = 0x90, kSs3 = 0x8F, kSos = 0x98, kCsi = 0x9B,
                   kSt = 0x9C, kOsc = 0x9D, kPm = 0x9E, kApc = 0x9F;

}  // namespace

bool string_introducer(std::uint8_t c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

C1Role c1_role(char32_t control) {
  switch (control) {
    case kCsi: return C1Role::Csi;
    case kSs3: return C1Role::Ss3;
    case kDcs: case kSos: case kOsc: case kPm: case kApc: return C1Role::String;
    default: return C1Role::None;
  }
}

// The string ends at BEL or ST (ESC \, or the C1 control). Its bytes go
// whole UTF-8 characters at a time, so that a byte inside one ends nothing.
std::optional<std::size_t> KeyStrings::skip(const std::uint8_t* p, std::size_t n, bool force) {
  const std::uint8_t b = p[0];
  if (b == kBel) {
    inside_ = false;
    return 1;
  }
  if (b == kEsc) {
    if (n == 1) return force ? 1 : 0;
    inside_ = false;
    if (p[1] == '\\') return 2;
    return std::nullopt;
  }
  if (b < 0x80) return 1;
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p, n, cp);
  if (len == 0) return force ? n : 0;
  if ((len < 0 ? char32_t{b} : cp) == kSt) inside_ = false;
  return len < 0 ? 1 : static_cast<std::size_t>(len);
}

}  // namespace kalip
