// Walks an installer (or uninstaller) through its pages as a user would who
// clicks the default button on each, and prints what each page shows: the
// window's title and the text of every visible control, the licence's
// included. Ends with the program's exit status.
//   installer_pages SETUP.exe [ARGUMENTS...]
// Output (UTF-8): "== page N" and one line a control ("Class: text", line
// breaks as \n), then "== end STATUS"; status 124 when a page does not move
// on or the installer does not end within two minutes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A window's text, asked for by message: it crosses processes.
std::wstring text_of(HWND w) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
  std::wstring t(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(w, WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()), SMTO_ABORTIFHUNG,
                      2000, &got);
  t.resize(got);
  return t;
}

std::wstring class_of(HWND w) {
  wchar_t name[128];
  const int n = GetClassNameW(w, name, 128);
  return std::wstring(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

struct Find {
  DWORD process;
  HWND found;
};

BOOL CALLBACK find_dialog(HWND w, LPARAM param) {
  auto* f = reinterpret_cast<Find*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == f->process && IsWindowVisible(w) && class_of(w) == L"#32770") {
    f->found = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collect(HWND w, LPARAM param) {
  auto* lines = reinterpret_cast<std::vector<std::string>*>(param);
  if (!IsWindowVisible(w)) return TRUE;
  std::wstring t = text_of(w);
  if (t.empty()) return TRUE;
  std::wstring shown;
  for (const wchar_t c : t) {
    if (c == L'\r') continue;
    if (c == L'\n') shown += L"\\n";
    else shown += c;
  }
  lines->push_back(utf8(class_of(w)) + ": " + utf8(shown));
  return TRUE;
}

// What the page shows, and whether its default button can be pressed.
std::vector<std::string> page_of(HWND dialog) {
  std::vector<std::string> lines{"Title: " + utf8(text_of(dialog))};
  EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&lines));
  return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: installer_pages SETUP.exe [ARGUMENTS...]\n", stderr);
    return 2;
  }
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  for (int i = 2; i < argc; ++i) command += L" " + std::wstring(argv[i]);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::fprintf(stderr, "installer_pages: cannot start it, error %lu\n", GetLastError());
    return 2;
  }
  const ULONGLONG deadline = GetTickCount64() + 120000;
  std::vector<std::string> shown, last;
  ULONGLONG same_since = 0, clicked_at = 0;
  int pages = 0;
  while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
    if (GetTickCount64() > deadline) {
      say("== a page did not move on; the installer was stopped");
      TerminateProcess(pi.hProcess, 124);
      return 124;
    }
    Find f{pi.dwProcessId, nullptr};
    EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&f));
    if (!f.found) continue;
    const std::vector<std::string> page = page_of(f.found);
    // A page counts once it has stood still for a moment (its texts are
    // filled in after it shows).
    if (page != last) {
      last = page;
      same_since = GetTickCount64();
      continue;
    }
    if (GetTickCount64() - same_since < 300) continue;
    if (page != shown) {
      shown = page;
      say("== page " + std::to_string(++pages));
      for (const std::string& line : page) say(line);
      clicked_at = 0;
    }
    // The default button (Next, I Agree, Install, Finish), once it can be
    // pressed; pressed again only if the page has not moved on in a while.
    HWND next = GetDlgItem(f.found, IDOK);
    if (next && IsWindowEnabled(next) && IsWindowVisible(next) &&
        (clicked_at == 0 || GetTickCount64() - clicked_at > 5000)) {
      PostMessageW(next, BM_CLICK, 0, 0);
      clicked_at = GetTickCount64();
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  say("== end " + std::to_string(status));
  return 0;
}
