#include "terminal/posix/terminal_type.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace kalip::posix {

namespace {

// The compiled terminfo formats: 16-bit and 32-bit numbers.
constexpr int kMagic16 = 0432, kMagic32 = 01036;
constexpr int kCursorAddress = 10;  // "cup", in the order of the string capabilities
constexpr std::size_t kMaxEntry = 1 << 16;

// Where the description of `term` lies, in the order the terminfo library
// looks.
std::vector<std::string> candidates(std::string_view term) {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t && *t) dirs.emplace_back(t);
  if (const char* h = std::getenv("HOME"); h && *h) dirs.push_back(std::string(h) + "/.terminfo");
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
    std::string_view rest = list;
    for (;;) {
      const std::size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (dir.empty())
        dirs.insert(dirs.end(), system.begin(), system.end());
      else
        dirs.emplace_back(dir);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    dirs.insert(dirs.end(), system.begin(), system.end());
  }
  std::vector<std::string> files;
  static const char* kHex = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  for (const std::string& d : dirs) {
    files.push_back(d + "/" + term[0] + "/" + std::string(term));
    files.push_back(d + "/" + kHex[first >> 4] + kHex[first & 15] + "/" + std::string(term));
  }
  return files;
}

int u16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// Whether a compiled description has cursor addressing; nothing when the
// bytes are no description.
std::optional<bool> has_cursor_address(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return std::nullopt;
  const int magic = u16(b, 0);
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const std::size_t names = u16(b, 2), bools = u16(b, 4), nums = u16(b, 6), strs = u16(b, 8);
  if (names > 0x7FFF || bools > 0x7FFF || nums > 0x7FFF || strs > 0x7FFF) return std::nullopt;
  std::size_t at = 12 + names + bools;
  at += at & 1;  // numbers start on an even byte
  at += nums * (magic == kMagic32 ? 4 : 2);
  if (static_cast<std::size_t>(kCursorAddress) >= strs) return false;
  at += 2 * kCursorAddress;
  if (at + 2 > b.size()) return std::nullopt;
  const int offset = u16(b, at);
  return offset != 0xFFFF && offset != 0xFFFE;  // absent, cancelled
}

// The bytes of a description, or nothing where it cannot be read. Only a
// regular file of at most kMaxEntry bytes is one: a FIFO, a device or a
// folder under that name is none, and opening it must not wait for a
// writer. Plain reads: a file stream would set up the whole of the stream
// library's locale, some hundreds of kilobytes, for one small file.
std::optional<std::vector<unsigned char>> read_entry(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<std::size_t>(st.st_size) > kMaxEntry) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

}  // namespace

bool positions_cursor(std::string_view term) {
  if (term.empty()) return true;
  if (term == "dumb") return false;  // whether or not it is described
  // A name with a path in it is no type to look up.
  if (term.find('/') != std::string_view::npos || term[0] == '.') return true;
  for (const std::string& file : candidates(term)) {
    std::optional<std::vector<unsigned char>> bytes = read_entry(file);
    if (!bytes) continue;
    if (std::optional<bool> cup = has_cursor_address(*bytes)) return *cup;
  }
  return true;
}

std::string cannot_position_message(std::string_view term) {
  return "kalip: the terminal type \"" + std::string(term) +
         "\" (TERM) cannot move the cursor; run kalip in a terminal window, or set TERM to the "
         "terminal's real type (for example TERM=xterm-256color)\n";
}

}  // namespace kalip::posix
