// The input of a back end that reads a terminal's bytes, as the pump drives
// it: the bytes go through the key decoder, what it holds back (a lone Esc
// not yet told from the start of a sequence) comes on the pump's clock, and
// the terminal's answers are kept only while they are awaited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/decoder/key_decoder.h"
#include "terminal/model/input_pump.h"

namespace kalip {

class DecodedInput : public InputSource {
 protected:
  // Bytes that came at `now_us`, decoded into `out`.
  void decode(const std::uint8_t* bytes, std::size_t n, std::int64_t now_us, std::vector<InputEvent>& out);
  void expire(std::int64_t now_us, std::vector<InputEvent>& out) override;
  std::int64_t deadline(std::int64_t now_us) const override;

  KeyDecoder decoder_;
};

}  // namespace kalip
