// The record file on Windows: appended to, one write, flushed to the disk.
#include <windows.h>

#include "program/record_file.h"

namespace kalip::program {
namespace {

std::string words_of(DWORD error) {
  char buf[256];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), buf, sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == '.')) --n;
  return n > 0 ? std::string(buf, n) : "error " + std::to_string(error);
}

class WindowsRecordFile : public RecordFile {
 public:
  WindowsRecordFile(HANDLE h, bool was_empty) : h_(h), was_empty_(was_empty) {}
  ~WindowsRecordFile() override { CloseHandle(h_); }
  WindowsRecordFile(const WindowsRecordFile&) = delete;
  WindowsRecordFile& operator=(const WindowsRecordFile&) = delete;

  bool was_empty() const override { return was_empty_; }
  std::string last_error() const override { return words_of(error_); }

  bool append(std::string_view bytes) override {
    LARGE_INTEGER before{};
    const bool sized = GetFileType(h_) == FILE_TYPE_DISK && GetFileSizeEx(h_, &before);
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(bytes.size() - done > 0x10000000 ? 0x10000000 : bytes.size() - done);
      if (!WriteFile(h_, bytes.data() + done, want, &n, nullptr) || n == 0) {
        error_ = n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
        // No half block: what went out of this one is taken back.
        if (done > 0 && sized && SetFilePointerEx(h_, before, nullptr, FILE_BEGIN)) SetEndOfFile(h_);
        return false;
      }
      done += n;
    }
    // A pipe or a console has nothing to keep.
    if (!FlushFileBuffers(h_) && GetFileType(h_) == FILE_TYPE_DISK) {
      error_ = GetLastError();
      return false;
    }
    return true;
  }

 private:
  HANDLE h_;
  bool was_empty_;
  DWORD error_ = 0;
};

}  // namespace

std::unique_ptr<RecordFile> open_record_file(const std::string& path, std::string& error) {
  // Appending only: every write goes to the end, whoever else writes.
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = words_of(GetLastError());
    return nullptr;
  }
  LARGE_INTEGER size{};
  const bool empty = GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart == 0;
  return std::make_unique<WindowsRecordFile>(h, empty);
}

}  // namespace kalip::program
