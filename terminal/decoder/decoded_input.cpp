#include "terminal/decoder/decoded_input.h"

namespace kalip {

void DecodedInput::decode(const std::uint8_t* bytes, std::size_t n, std::int64_t now_us,
                          std::vector<InputEvent>& out) {
  decoder_.feed(bytes, n, now_us, out);
  // Late answers, or text that reads as one, belong to no question.
  if (!decoder_.awaiting_answers()) (void)decoder_.take_replies();
}

void DecodedInput::expire(std::int64_t now_us, std::vector<InputEvent>& out) { decoder_.expire(now_us, out); }

std::int64_t DecodedInput::deadline(std::int64_t) const {
  const std::int64_t held = decoder_.deadline();
  return held == KeyDecoder::kNoDeadline ? Terminal::kForever : held;
}

}  // namespace kalip
