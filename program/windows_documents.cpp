// The documents folder on Windows: the shell's own answer, which follows a
// folder the user moved (to another drive, or renamed), not the profile's
// Documents typed in.
#include <windows.h>
#include <shlobj.h>

#include "program/documents.h"

namespace kalip::program {

std::optional<std::string> documents_folder(std::string& error) {
  // Loaded here, when asked for: the program otherwise imports only KERNEL32
  // and the C library, and starts without the shell's DLLs.
  HMODULE shell = LoadLibraryW(L"shell32.dll");
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  const auto get = shell ? reinterpret_cast<GetFolderPath>(reinterpret_cast<void (*)()>(
                               GetProcAddress(shell, "SHGetFolderPathW")))
                         : nullptr;
  if (!get) {
    error = "shell32.dll has no SHGetFolderPathW";
    return std::nullopt;
  }
  wchar_t path[MAX_PATH];
  const HRESULT hr = get(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(hr)) {
    char words[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(hr), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), words,
                             sizeof words, nullptr);
    while (n > 0 && (words[n - 1] == '\n' || words[n - 1] == '\r' || words[n - 1] == '.')) --n;
    error = n > 0 ? std::string(words, n) : "error " + std::to_string(static_cast<unsigned long>(hr));
    return std::nullopt;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace kalip::program
