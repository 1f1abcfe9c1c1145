// Reads terminal input one token at a time: a character, a key's escape
// sequence, a reply to a query, a piece of a terminal string. What is cut
// short at the end of the bytes it is given is left to the caller to hold
// (see KeyDecoder, which also decides how long to wait for the rest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/keys.h"

namespace kalip::keyform {
struct Params;
}

namespace kalip {

// Answers of the terminal to the start-up queries, which are not keys: the
// keyboard protocol's flags (CSI ? flags u) and the primary device
// attributes (CSI ? ... c).
// Answers of the terminal to the start-up queries, which are not keys: the
// keyboard protocol's flags (CSI ? flags u), the primary device attributes
// (CSI ? ... c) and the cursor position (CSI row ; col R, for a row other
// than 1: on row 1 it is a modified F3).
struct KeyReply {
  enum class Kind : std::uint8_t { KeyboardFlags, DeviceAttributes, CursorPosition } kind;
  int value = 0;  // the flags, for KeyboardFlags; the row, for CursorPosition
  int col = 0;    // for CursorPosition
};

class KeyScanner {
 public:
  // An escape sequence longer than this is a flood, not a key: it is thrown
  // away up to its final byte.
  static constexpr std::size_t kMaxSequence = 64;

  // Decodes the token at p (n > 0 bytes available). Returns the bytes used,
  // or 0 when the input ends inside it; with `force` the end is final and
  // something is always used.
  std::size_t step(const std::uint8_t* p, std::size_t n, bool force,
                   std::vector<InputEvent>& out);
  // Inside a flood or a string: the bytes to come belong to it.
  bool inside() const { return discarding_ || in_string_; }
  // The wait for the rest is over: a flood or string cut short has ended.
  void end_wait() { discarding_ = in_string_ = false; }

  bool protocol() const { return protocol_; }
  void set_protocol(bool on) { protocol_ = on; }
  std::vector<KeyReply> take_replies();

 private:
  std::size_t escape(const std::uint8_t* p, std::size_t n, bool force,
                     std::vector<InputEvent>& out);
  std::size_t csi(const std::uint8_t* p, std::size_t n, std::size_t start,
                  bool force, bool alt, std::vector<InputEvent>& out);
  std::size_t ss3(const std::uint8_t* p, std::size_t n, std::size_t start,
                  bool force, bool alt, std::vector<InputEvent>& out);
  std::size_t c1(const std::uint8_t* p, std::size_t n, std::size_t start,
                 char32_t control, bool force, std::vector<InputEvent>& out);
  std::size_t string_body(const std::uint8_t* p, std::size_t n, bool force,
                          std::vector<InputEvent>& out);
  void reply(const keyform::Params& params, std::uint8_t final_byte);

  std::vector<KeyReply> replies_;
  bool protocol_ = false;
  bool discarding_ = false;  // inside an over-long sequence, up to its end
  bool in_string_ = false;   // inside OSC, DCS, SOS, PM or APC, up to its end
};

}  // namespace kalip
