// Terminal strings (OSC, DCS, SOS, PM, APC) and the C1 controls that begin
// sequences and strings. A string's body is thrown away as it comes, so
// however long it is none of it is held back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kalip {

// After ESC, the bytes that begin a string: OSC, DCS, SOS, PM, APC.
bool string_introducer(std::uint8_t c);

// What a C1 control (0x80..0x9F) does in the input.
enum class C1Role : std::uint8_t {
  Csi,     // as ESC [
  Ss3,     // as ESC O
  String,  // begins a string
  None,    // gives nothing
};
C1Role c1_role(char32_t control);

class KeyStrings {
 public:
  void begin() { inside_ = true; }
  void end() { inside_ = false; }
  bool inside() const { return inside_; }

  // Inside a string, skips the token at p (n > 0 bytes): the bytes used,
  // or 0 when the input ends inside it (with `force` something is always
  // used). nullopt when an ESC other than ST's ends the string: the bytes
  // from p are decoded afresh.
  std::optional<std::size_t> skip(const std::uint8_t* p, std::size_t n, bool force);

 private:
  bool inside_ = false;
};

}  // namespace kalip
