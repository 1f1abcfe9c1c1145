// The terminal's answers to the start-up queries, told apart from keys
// among the CSI sequences and kept until the caller takes them.
#pragma once

#include <cstdint>
#include <vector>

namespace kalip::keyform {
struct Params;
}

namespace kalip {

// Answers of the terminal to the start-up queries, which are not keys: the
// keyboard protocol's flags (CSI ? flags u), the primary device
// attributes (CSI ? ... c) and the cursor position (CSI row ; col R, for a
// row other than 1: on row 1 it is a modified F3).
struct KeyReply {
  enum class Kind : std::uint8_t { KeyboardFlags, DeviceAttributes, CursorPosition } kind;
  int value = 0;  // the flags, for KeyboardFlags; the row, for CursorPosition
  int col = 0;    // for CursorPosition
};

class KeyReplies {
 public:
  // Keeps the CSI sequence with `marker` (0 for none), `params` and
  // `final_byte` when it is an answer. Every CSI ? sequence counts as one,
  // kept or not: none is a key. False when the sequence may be a key.
  bool collect(std::uint8_t marker, const keyform::Params& params, std::uint8_t final_byte);
  std::vector<KeyReply> take();

 private:
  void marked_reply(const keyform::Params& params, std::uint8_t final_byte);

  std::vector<KeyReply> replies_;
};

}  // namespace kalip
