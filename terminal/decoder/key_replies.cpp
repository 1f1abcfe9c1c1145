/*
 * Sorts the terminal's answers out of the CSI sequences and queues them until take() is called. A
 * false result from collect() hands the sequence back to be read as a key.
 */
#include "terminal/decoder/key_replies.h"

#include "terminal/decoder/key_forms.h"

namespace kalip {

bool KeyReplies::collect(std::uint8_t marker, const keyform::Params& params,
                         std::uint8_t final_byte) {
  if (marker == '?') {
    marked_reply(params, final_byte);
    return true;
  }
  // Row 1 is left to the keys: there CSI 1 ; mods R is a modified F3.
  if (marker == 0 && final_byte == 'R' && params.ok && params.fields == 2 &&
      params.value(0) > 1 && params.value(1) > 0) {
    // CSI 24 ; 80 R is kept as row 24, column 80, while CSI 1 ; 2 R falls through as a key.
    replies_.push_back(KeyReply{KeyReply::Kind::CursorPosition,
                                static_cast<int>(params.value(0)),
                                static_cast<int>(params.value(1))});
    return true;
  }
  return false;
}

std::vector<KeyReply> KeyReplies::take() {
  // The swap leaves the queue empty, so each answer is handed out once.
  std::vector<KeyReply> r;
  r.swap(replies_);
  return r;
}

void KeyReplies::marked_reply(const keyform::Params& params, std::uint8_t final_byte) {
  if (final_byte == 'u') {
    replies_.push_back(KeyReply{KeyReply::Kind::KeyboardFlags,
                                static_cast<int>(params.value(0, 0, 0))});
  } else if (final_byte == 'c') {
    replies_.push_back(KeyReply{KeyReply::Kind::DeviceAttributes, 0});
  }
}

}  // namespace kalip
