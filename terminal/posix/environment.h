// What the terminal understands, as the environment says: TERM, COLORTERM
// and the code set of the user's locale.
#pragma once

#include <memory>
#include <string>

#include "terminal/render/renderer.h"

namespace kalip::posix {

// The renderer's capabilities from TERM, COLORTERM and the locale's code
// set, the program's own locale left as it is.
TermCaps caps_from_environment();

// The encoder of `codeset` through iconv; none where iconv cannot open it
// (a static build has no converter modules).
std::shared_ptr<const GlyphEncoder> iconv_encoder(const std::string& codeset);

}  // namespace kalip::posix
