// The questions asked of the terminal at start-up.
#pragma once

#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/posix/output.h"

namespace kalip::posix {

// Asks whether the terminal speaks the keyboard protocol: it does when it
// answers the query of its flags before the device attributes that every
// terminal answers. Keys typed meanwhile go to `early`. A terminal that
// goes away meanwhile is marked gone on `out`.
bool speaks_keyboard_protocol(int in_fd, Output& out, KeyDecoder& decoder,
                              std::vector<InputEvent>& early);

}  // namespace kalip::posix
