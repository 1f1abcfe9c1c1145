// The real kalip.exe in this process's console, walked key by key: keys
// go in as console key records (a lone Shift among them), each screen is
// read back cell by cell from the console and compared row by row with
// the native build's screen for the same keys (tests/web/native_screens).
// At the end the program's exit status, and the console's title and size
// as they were before it started.
//   console_walk KALIP.EXE STEPS SCREENS.json BAND_STEPS STATUS NAME
// STEPS is native_screens' input, SCREENS its output; BAND_STEPS lists the
// steps (from 0, comma-separated) compared without the scrolling band.
// Prints "PASS NAME" or "FAIL NAME: why"; exits non-zero on a failure.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/windows/tests/console_keys.h"
#include "tests/steps.h"

namespace {

constexpr int kRows = 25, kCols = 80, kBandRow = 12;
constexpr DWORD kStepMs = 15000, kShiftStepMs = 5000;

using kalip::steps::Step;

// Every string of a JSON text, in order (native_screens escapes only the
// quote, the backslash and control characters).
std::vector<std::string> json_strings(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    std::string s;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        ++i;
        if (text[i] == 'u') {
          s += static_cast<char>(std::stoi(text.substr(i + 1, 4), nullptr, 16));
          i += 4;
        } else {
          s += text[i];
        }
      } else {
        s += text[i];
      }
    }
    out.push_back(s);
  }
  return out;
}

std::wstring wide(const std::string& s) {
  std::wstring w(s.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(),
                                    static_cast<int>(w.size()));
  w.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return w;
}

std::string narrow(const std::wstring& w) {
  std::string s(w.size() * 3 + 1, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(),
                                    static_cast<int>(s.size()), nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return s;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The date and time rows change with the clock: compared as their shapes.
std::string masked(std::string r, int row, bool band) {
  if (band && row == kBandRow) return "<band>";
  auto shape = [&](const char* pattern, const char* with) {
    const std::size_t n = std::char_traits<char>::length(pattern);
    for (std::size_t i = 0; i + n <= r.size(); ++i) {
      bool ok = true;
      for (std::size_t k = 0; k < n && ok; ++k)
        ok = pattern[k] == 'D' ? digit(r[i + k]) : r[i + k] == pattern[k];
      if (ok) r.replace(i, n, with);
    }
  };
  shape("DD-DD-DDDD", "MM-DD-YYYY");
  shape("DD:DD:DD", "HH:MM:SS");
  return r;
}

// The rows the console shows now (the active screen buffer's window).
std::vector<std::string> console_rows() {
  std::vector<std::string> rows;
  HANDLE h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return rows;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  CHAR_INFO cells[kRows * kCols];
  if (GetConsoleScreenBufferInfo(h, &info)) {
    const int top = info.srWindow.Top + (info.srWindow.Bottom - info.srWindow.Top + 1 - kRows) / 2;
    const int left = info.srWindow.Left + (info.srWindow.Right - info.srWindow.Left + 1 - kCols) / 2;
    SMALL_RECT r{static_cast<SHORT>(left), static_cast<SHORT>(top), static_cast<SHORT>(left + kCols - 1),
                 static_cast<SHORT>(top + kRows - 1)};
    if (ReadConsoleOutputW(h, cells, COORD{kCols, kRows}, COORD{0, 0}, &r)) {
      for (int y = 0; y < kRows; ++y) {
        std::wstring w;
        for (int x = 0; x < kCols; ++x) w += cells[y * kCols + x].Char.UnicodeChar;
        rows.push_back(narrow(w));
      }
    }
  }
  CloseHandle(h);
  return rows;
}

// The records a keyboard gives for the keys of a step.
std::vector<INPUT_RECORD> records(const Step& step) {
  std::vector<INPUT_RECORD> out;
  auto press = [&](WORD vk, wchar_t ch, DWORD state) {
    out.push_back(kalip::windows::testing::key_record(true, vk, ch, state));
    out.push_back(kalip::windows::testing::key_record(false, vk, ch, state));
  };
  if (step.mode == "shift") press(VK_SHIFT, 0, SHIFT_PRESSED);
  for (wchar_t c : wide(step.keys)) {
    if (c == L'\r') press(VK_RETURN, c, 0);
    else if (c == 8) press(VK_BACK, c, 0);
    else if (c == 27) press(VK_ESCAPE, c, 0);
    else if (c == 3) press('C', c, LEFT_CTRL_PRESSED);
    else if (c >= L'0' && c <= L'9') press(static_cast<WORD>(c), c, 0);
    else if (c >= L'a' && c <= L'z') press(static_cast<WORD>(c - 32), c, 0);
    else if (c >= L'A' && c <= L'Z') press(static_cast<WORD>(c), c, SHIFT_PRESSED);
    else if (c == L'.') press(VK_OEM_PERIOD, c, 0);
    else if (c == L'-') press(VK_OEM_MINUS, c, 0);
    else press(0, c, 0);
  }
  return out;
}

std::string read_all(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: console_walk KALIP.EXE STEPS SCREENS BAND_STEPS STATUS NAME\n");
    return 2;
  }
  const std::string name = argv[6];
  auto fail = [&](const std::string& why) {
    std::printf("FAIL %s: %s\n", name.c_str(), why.c_str());
    return 1;
  };
  std::vector<Step> steps;
  {
    std::istringstream in(read_all(argv[2]));
    steps = kalip::steps::read(in);
  }
  const std::vector<std::string> want = json_strings(read_all(argv[3]));
  if (want.size() != steps.size() * kRows) return fail("the native screens do not match the steps");
  std::set<std::size_t> band;
  {
    std::istringstream in(argv[4]);
    for (std::string n; std::getline(in, n, ',');)
      if (!n.empty()) band.insert(std::stoul(n));
  }

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) return fail("no console");
  SetConsoleTitleW(L"console walk");
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(out, &before);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + wide(argv[1]) + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
    return fail("cannot start " + std::string(argv[1]));

  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::vector<INPUT_RECORD> recs = records(steps[i]);
    DWORD written = 0;
    if (!recs.empty() && !WriteConsoleInputW(in, recs.data(), static_cast<DWORD>(recs.size()), &written))
      return fail("cannot write keys");
    if (steps[i].mode == "end") {
      // After an error report a key counts only once its pause is over,
      // which the screen does not show: the key again until the program
      // ends.
      for (int tries = 0; tries < 15 && WaitForSingleObject(pi.hProcess, 1000) != WAIT_OBJECT_0; ++tries)
        WriteConsoleInputW(in, recs.data(), static_cast<DWORD>(recs.size()), &written);
      continue;
    }
    std::vector<std::string> expect, seen;
    for (int r = 0; r < kRows; ++r) expect.push_back(masked(want[i * kRows + r], r + 1, band.count(i) > 0));
    const DWORD limit = steps[i].mode == "shift" ? kShiftStepMs : kStepMs;
    const DWORD start = GetTickCount();
    bool same = false;
    while (!same && GetTickCount() - start < limit) {
      seen = console_rows();
      for (int r = 0; r < static_cast<int>(seen.size()); ++r) seen[r] = masked(seen[r], r + 1, band.count(i) > 0);
      same = seen == expect;
      if (!same) Sleep(20);
    }
    if (!same) {
      std::string why = "step " + std::to_string(i) + " (" + steps[i].mode + ")";
      for (int r = 0; r < kRows; ++r)
        if (r >= static_cast<int>(seen.size()) || seen[r] != expect[r])
          why += "\n  row " + std::to_string(r + 1) + "\n    native:  |" + expect[r] + "|\n    console: |" +
                 (r < static_cast<int>(seen.size()) ? seen[r] : "") + "|";
      TerminateProcess(pi.hProcess, 99);
      return fail(why);
    }
  }
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    return fail("the program did not end");
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  if (status != static_cast<DWORD>(std::stoul(argv[5])))
    return fail("exit status " + std::to_string(status) + ", not " + argv[5]);
  wchar_t title[256];
  const DWORD n = GetConsoleTitleW(title, 256);
  if (std::wstring(title, n) != L"console walk") return fail("the title was not given back: " + narrow(std::wstring(title, n)));
  CONSOLE_SCREEN_BUFFER_INFO after{};
  HANDLE now = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  GetConsoleScreenBufferInfo(now, &after);
  if (after.dwSize.X != before.dwSize.X || after.dwSize.Y != before.dwSize.Y ||
      after.srWindow.Right - after.srWindow.Left != before.srWindow.Right - before.srWindow.Left ||
      after.srWindow.Bottom - after.srWindow.Top != before.srWindow.Bottom - before.srWindow.Top)
    return fail("the console's size was not given back");
  std::printf("PASS %s\n", name.c_str());
  return 0;
}
