// Prints what shortcuts (.lnk) start, read through the shell's own
// interface: for each, its target, arguments, folder and icon, one line
// each in UTF-8.
//   shortcut_info LINK.lnk...
// Output: "link=NAME", "target=...", "arguments=...", "folder=...",
// "icon=PATH,INDEX" (PATH empty for the target's own icon).
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

void say(const char* key, const std::string& value) {
  std::printf("%s=%s\n", key, value.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: shortcut_info LINK.lnk...\n", stderr);
    return 2;
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    wchar_t text[2048];
    say("link", utf8(argv[i]));
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(argv[i], STGM_READ))) {
      say("error", "cannot read it");
      status = 1;
    } else {
      WIN32_FIND_DATAW found;
      if (FAILED(link->GetPath(text, 2048, &found, 0))) text[0] = L'\0';
      say("target", utf8(text));
      if (FAILED(link->GetArguments(text, 2048))) text[0] = L'\0';
      say("arguments", utf8(text));
      if (FAILED(link->GetWorkingDirectory(text, 2048))) text[0] = L'\0';
      say("folder", utf8(text));
      int index = 0;
      if (FAILED(link->GetIconLocation(text, 2048, &index))) text[0] = L'\0';
      say("icon", utf8(text) + "," + std::to_string(index));
    }
    if (file) file->Release();
    if (link) link->Release();
  }
  CoUninitialize();
  std::fflush(stdout);
  return status;
}
