// The table of material strengths for a terminal (kalip --materials): the
// values the manual pages and the browser page print, as plain text lines
// of at most 79 columns.
#pragma once

#include <string>

#include "program/arguments.h"

namespace kalip::program {

// UTF-8 text, in the language of the messages.
std::string materials_text(Language language);

}  // namespace kalip::program
