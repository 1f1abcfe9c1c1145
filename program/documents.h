// The user's documents folder, as the system knows it (moved or renamed
// included), for the record kept there one file a day (--record-daily).
#pragma once

#include <optional>
#include <string>

namespace kalip::program {

// The folder's path in UTF-8, made if it is not there yet; nothing, with the
// system's words in `error`, when it cannot be found.
std::optional<std::string> documents_folder(std::string& error);

}  // namespace kalip::program
