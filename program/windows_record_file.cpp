// The record file on Windows, opened by its name in UTF-16 (the name comes
// in UTF-8): each block goes to the end under the file's lock in one write,
// is flushed to the disk, and is taken back if it did not all go in.
#include <windows.h>

#include "program/record_file.h"

namespace kalip::program {
namespace {

std::string utf8_of(const wchar_t* text, int n) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, n, out.data(), size, nullptr, nullptr);
  return out;
}

// The system's words, in English where Windows has them, in its own
// language otherwise; UTF-8.
std::string words_of(DWORD error) {
  wchar_t buf[512];
  constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(kFlags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buf,
                           sizeof buf / sizeof buf[0], nullptr);
  if (n == 0) n = FormatMessageW(kFlags, nullptr, error, 0, buf, sizeof buf / sizeof buf[0], nullptr);
  while (n > 0 && (buf[n - 1] == L'\n' || buf[n - 1] == L'\r' || buf[n - 1] == L'.' || buf[n - 1] == L' '))
    --n;
  return n > 0 ? utf8_of(buf, static_cast<int>(n)) : "error " + std::to_string(error);
}

// False, with the reason in GetLastError(), for text that is not UTF-8.
bool utf16_of(const std::string& utf8, std::wstring& out) {
  out.clear();
  if (utf8.empty()) return true;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                             out.data(), n) == n;
}

class WindowsRecordFile : public RecordFile {
 public:
  WindowsRecordFile(HANDLE h, bool was_empty, bool ends_a_line, int patience_ms)
      : h_(h),
        disk_(GetFileType(h) == FILE_TYPE_DISK),
        was_empty_(was_empty),
        ends_a_line_(ends_a_line),
        patience_ms_(patience_ms) {}
  ~WindowsRecordFile() override { CloseHandle(h_); }
  WindowsRecordFile(const WindowsRecordFile&) = delete;
  WindowsRecordFile& operator=(const WindowsRecordFile&) = delete;

  bool was_empty() const override { return was_empty_; }
  bool ends_a_line() const override { return ends_a_line_; }
  bool part_left() const override { return part_left_; }
  std::string last_error() const override { return words_.empty() ? words_of(error_) : words_; }

  bool append(std::string_view bytes) override {
    if (given_up_) return false;
    // Other programs writing the same record wait here for this block, and
    // this one for theirs: a take-back then cuts only bytes of this block.
    OVERLAPPED whole{};
    bool locked = false;
    const DWORD since = GetTickCount();  // the difference survives its wrap
    while (disk_ && !locked) {
      if (LockFileEx(h_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                     &whole)) {
        locked = true;
      } else if (GetLastError() != ERROR_LOCK_VIOLATION) {
        break;  // a file system without locks: written unlocked
      } else if (GetTickCount() - since >= static_cast<DWORD>(patience_ms_)) {
        given_up_ = true;
        words_ = locked_words(patience_ms_);
        return false;
      } else {
        Sleep(20);
      }
    }
    const Unlock unlock{locked ? h_ : nullptr};

    // Written where the file ends now: the handle is not append-only, as
    // the take-back needs to set the end of the file.
    LARGE_INTEGER before{};
    const bool sized = disk_ && GetFileSizeEx(h_, &before) &&
                       SetFilePointerEx(h_, before, nullptr, FILE_BEGIN);
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD n = 0;
      const std::size_t rest = bytes.size() - done;
      const DWORD want = static_cast<DWORD>(rest > 0x10000000 ? 0x10000000 : rest);
      const BOOL ok = WriteFile(h_, bytes.data() + done, want, &n, nullptr);
      const DWORD why = GetLastError();
      done += n;
      if (!ok || n == 0) {
        error_ = ok || why == ERROR_SUCCESS ? ERROR_DISK_FULL : why;
        words_.clear();
        take_back(sized, before, bytes.size(), done);
        return false;
      }
    }
    // A pipe or a console has nothing to keep.
    if (!FlushFileBuffers(h_) && disk_) {
      error_ = GetLastError();
      words_.clear();
      return false;
    }
    return true;
  }

 private:
  struct Unlock {
    HANDLE h;
    ~Unlock() {
      OVERLAPPED whole{};
      if (h) UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
    }
  };

  // No half block: the file goes back to the size it had, if what it holds
  // beyond that can be this block's alone (the count of a failed write may
  // say less than went out); otherwise it stays, and is told.
  void take_back(bool sized, LARGE_INTEGER before, std::size_t size, std::size_t done) {
    LARGE_INTEGER now{};
    if (!sized) {
      if (done > 0) part_left_ = true;
      return;
    }
    if (!GetFileSizeEx(h_, &now)) {
      part_left_ = true;
      return;
    }
    if (now.QuadPart == before.QuadPart) return;
    if (now.QuadPart < before.QuadPart ||
        static_cast<unsigned long long>(now.QuadPart - before.QuadPart) > size ||
        !SetFilePointerEx(h_, before, nullptr, FILE_BEGIN) || !SetEndOfFile(h_))
      part_left_ = true;
  }

  HANDLE h_;
  bool disk_;
  bool was_empty_;
  bool ends_a_line_;
  int patience_ms_;
  bool given_up_ = false;
  bool part_left_ = false;
  DWORD error_ = 0;
  std::string words_;  // for a failure that has no error number of its own
};

// Whether the file ends with a line end; true when it is empty or that
// cannot be read.
bool ends_a_line(HANDLE h, LARGE_INTEGER size) {
  if (size.QuadPart == 0) return true;
  OVERLAPPED at{};
  const unsigned long long last = static_cast<unsigned long long>(size.QuadPart - 1);
  at.Offset = static_cast<DWORD>(last);
  at.OffsetHigh = static_cast<DWORD>(last >> 32);
  char c = '\n';
  DWORD n = 0;
  if (!ReadFile(h, &c, 1, &n, &at) || n != 1) return true;
  return c == '\n';
}

}  // namespace

std::unique_ptr<RecordFile> open_record_file(const std::string& path, std::string& error,
                                             int patience_ms) {
  std::wstring name;
  if (!utf16_of(path, name)) {
    error = words_of(GetLastError());
    return nullptr;
  }
  // Read for the last line's end, write for the take-back; where the file
  // allows less, less.
  HANDLE h = INVALID_HANDLE_VALUE;
  for (const DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_WRITE},
                             DWORD{FILE_APPEND_DATA | SYNCHRONIZE}}) {
    h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) break;
  }
  if (h == INVALID_HANDLE_VALUE) {
    error = words_of(GetLastError());
    return nullptr;
  }
  LARGE_INTEGER size{};
  const bool disk = GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size);
  return std::make_unique<WindowsRecordFile>(h, disk && size.QuadPart == 0,
                                             !disk || ends_a_line(h, size), patience_ms);
}

}  // namespace kalip::program
