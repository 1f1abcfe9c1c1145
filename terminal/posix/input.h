// Reading what the terminal sends.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/decoder/key_decoder.h"

namespace kalip::posix {

// One read of what the terminal has sent (at `now_us`), decoded into
// `out`; false at the terminal's end (end of file, an error: it went away).
bool read_keys(int fd, KeyDecoder& decoder, std::int64_t now_us, std::vector<InputEvent>& out);

// The terminal's end shows in poll's events without input.
bool hung_up(short revents);

}  // namespace kalip::posix
