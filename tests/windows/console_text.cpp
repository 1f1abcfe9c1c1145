// Runs a program in this process's console, with the console's output
// code page set first, and prints what the console then shows, read back
// cell by cell as UTF-16 and written out as UTF-8: each line of text
// once (a line that wrapped joined again), without the blanks at its end.
// Exits with the program's status. With -k, KEYS (letters and digits) are
// typed into the console before the program starts.
//   console_text [-k KEYS] CODEPAGE PROGRAM ARGS...
// Run inside tests/windows/in_console.sh, which gives it a console.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "terminal/windows/tests/console_keys.h"

namespace {

constexpr SHORT kRows = 200;

std::string narrow(const std::wstring& w) {
  std::string s(w.size() * 3 + 1, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(),
                                    static_cast<int>(s.size()), nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return s;
}

// A word of a command line, quoted as the C library's parser reads it.
std::wstring quoted(const std::wstring& arg) {
  std::wstring q = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    q.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    q += c;
  }
  q.append(slashes * 2, L'\\');
  return q + L"\"";
}

void say(const std::string& text) {
  DWORD done;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &done,
            nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring keys;
  if (argc > 2 && std::wstring(argv[1]) == L"-k") {
    keys = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 3) {
    say("usage: console_text [-k KEYS] CODEPAGE PROGRAM ARGS...\n");
    return 125;
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) {
    say("console_text: no console\n");
    return 125;
  }
  // Room for all the text, from a clean top left corner.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  const SHORT cols = info.dwSize.X;
  if (!SetConsoleScreenBufferSize(out, COORD{cols, kRows})) {
    say("console_text: cannot make the buffer taller\n");
    return 125;
  }
  DWORD done = 0;
  FillConsoleOutputCharacterW(out, L' ', static_cast<DWORD>(cols) * kRows, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(out, 7, static_cast<DWORD>(cols) * kRows, COORD{0, 0}, &done);
  SetConsoleCursorPosition(out, COORD{0, 0});
  const UINT codepage = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
  if (!SetConsoleOutputCP(codepage)) {
    say("console_text: cannot set the code page\n");
    return 125;
  }

  std::vector<INPUT_RECORD> typed;
  for (const wchar_t c : keys) {
    const WORD vk = c >= L'a' && c <= L'z' ? static_cast<WORD>(c - 32) : static_cast<WORD>(c);
    for (const bool down : {true, false})
      typed.push_back(kalip::windows::testing::key_record(down, vk, c, 0));
  }
  if (!typed.empty() &&
      !WriteConsoleInputW(in, typed.data(), static_cast<DWORD>(typed.size()), &done)) {
    say("console_text: cannot type the keys\n");
    return 125;
  }

  std::wstring command = quoted(argv[2]);
  for (int i = 3; i < argc; ++i) command += L" " + quoted(argv[i]);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    say("console_text: cannot start the program\n");
    return 125;
  }
  if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 124);
    say("console_text: the program did not end\n");
    return 124;
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);

  GetConsoleScreenBufferInfo(out, &info);
  const SHORT rows = static_cast<SHORT>(info.dwCursorPosition.Y + (info.dwCursorPosition.X > 0 ? 1 : 0));
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(cols) * (rows > 0 ? rows : 1));
  SMALL_RECT area{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  std::string text;
  if (rows > 0 && !ReadConsoleOutputW(out, cells.data(), COORD{cols, rows}, COORD{0, 0}, &area)) {
    say("console_text: cannot read the console back\n");
    return 125;
  }
  for (SHORT y = 0; y < rows; ++y) {
    std::wstring row;
    for (SHORT x = 0; x < cols; ++x) row += cells[static_cast<std::size_t>(y) * cols + x].Char.UnicodeChar;
    const bool full = row.back() != L' ';
    while (!row.empty() && row.back() == L' ') row.pop_back();
    text += narrow(row);
    if (!full) text += '\n';
  }
  say(text);
  return static_cast<int>(status);
}
