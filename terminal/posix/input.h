// Reading what the terminal sends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalip::posix {

// One read of what the terminal has sent, without waiting: the number of
// bytes read into `buf`, 0 for none, -1 at the terminal's end (end of
// file, an error: it went away).
long read_input(int fd, std::uint8_t* buf, std::size_t size);

// The terminal's end shows in poll's events without input.
bool hung_up(short revents);

}  // namespace kalip::posix
