#include "program/windows_platform.h"

#include <windows.h>

#include <cstdlib>
#include <new>
#include <system_error>

#include "program/documents.h"
#include "program/utf16.h"

namespace kalip::program {
namespace {

// Memory runs out before the console is taken over. Said here and now: an
// exception might find no memory to be thrown in.
void no_memory_at_start() {
  static const char kLine[] = "kalip: not enough memory to start\n";
  DWORD done;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &done, nullptr);
  ExitProcess(shell::kNoResource);
}

// UTF-8 text to a standard handle: to a console in its own characters,
// which no code page garbles, to a file or a pipe in UTF-8 with the lines
// ending in CR LF, as Windows' own text files do.
bool write_text(DWORD which, std::string_view utf8) {
  const HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (GetConsoleMode(h, &mode)) {
    const std::u16string text = utf16_of(utf8);
    std::wstring wide(text.begin(), text.end());
    // In pieces: an old console refuses one call of many kilobytes. A piece
    // does not end between the two halves of a pair.
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < wide.size();) {
      std::size_t n = wide.size() - at < kPiece ? wide.size() - at : kPiece;
      if (at + n < wide.size() && wide[at + n - 1] >= 0xD800 && wide[at + n - 1] < 0xDC00) --n;
      DWORD done = 0;
      if (!WriteConsoleW(h, wide.data() + at, static_cast<DWORD>(n), &done, nullptr) || done == 0)
        return false;
      at += done;
    }
    return true;
  }
  std::string bytes;
  bytes.reserve(utf8.size() + utf8.size() / 32);
  for (const char c : utf8) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD done = 0;
    if (!WriteFile(h, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &done, nullptr) ||
        done == 0)
      return false;
    at += done;
  }
  return true;
}

// The system's words (in the ANSI code page) as UTF-8.
std::string from_ansi(const char* text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return text;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<std::size_t>(n - 1));
  return utf8_of(std::u16string(wide.begin(), wide.end()));
}

}  // namespace

WindowsPlatform::WindowsPlatform(int argc, wchar_t** argv) : argc_(argc), argv_(argv) {
  // The tables are constants: nothing is allocated before this.
  std::set_new_handler(no_memory_at_start);
}

std::vector<std::string> WindowsPlatform::arguments() {
  std::vector<std::string> args;
  for (int i = 1; i < argc_; ++i) {
    const std::wstring_view arg = argv_[i] ? argv_[i] : L"";
    args.push_back(utf8_of(std::u16string(arg.begin(), arg.end())));
  }
  return args;
}

Language WindowsPlatform::language() {
  const char *all = std::getenv("LC_ALL"), *messages = std::getenv("LC_MESSAGES"),
             *lang = std::getenv("LANG");
  // Windows sets none of them: there the user's language of Windows decides.
  if (!(all && *all) && !(messages && *messages) && !(lang && *lang))
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_TURKISH ? Language::Turkish
                                                                     : Language::English;
  return language_of(all, messages, lang);
}

bool WindowsPlatform::write_output(std::string_view utf8) {
  return write_text(STD_OUTPUT_HANDLE, utf8);
}

void WindowsPlatform::write_error(std::string_view utf8) { write_text(STD_ERROR_HANDLE, utf8); }

std::optional<Refusal> WindowsPlatform::refusal() {
  if (!WindowsTerminal::standard_streams_are_console())
    return Refusal{2, "kalip: standard input and output must be a console\n"};
  return std::nullopt;
}

std::optional<std::string> WindowsPlatform::daily_record(const LocalTime& day, std::string& error) {
  const std::optional<std::string> folder = documents_folder(error);
  if (!folder) return std::nullopt;
  return *folder + "\\" + daily_record_name(day);
}

// Started from the Start menu the program has a console of its own, which
// closes when it ends: what was said is kept until Enter.
void WindowsPlatform::keep_on_screen() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  write_error("Enter: pencereyi kapat (close this window)\n");
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  FlushConsoleInputBuffer(in);
  wchar_t line[64];
  DWORD n = 0;
  ReadConsoleW(in, line, 64, &n, nullptr);
}

Terminal* WindowsPlatform::take_terminal(std::string& line) {
  try {
    terminal_.emplace(clock_);
  } catch (const std::system_error& e) {
    line = "kalip: cannot take the console over: " + from_ansi(e.what()) + "\n";
    return nullptr;
  }
  return &*terminal_;
}

}  // namespace kalip::program
