// The record file on POSIX systems: O_APPEND, one write, fsync.
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program/record_file.h"

namespace kalip::program {
namespace {

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, bool was_empty) : fd_(fd), was_empty_(was_empty) {}
  ~PosixRecordFile() override { ::close(fd_); }
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  bool was_empty() const override { return was_empty_; }
  std::string last_error() const override { return std::strerror(errno_); }

  bool append(std::string_view bytes) override {
    struct stat st {};
    const off_t before = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
      // One write for the whole block; a second only after a short one.
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        errno_ = n < 0 ? errno : ENOSPC;
        // No half block: what went out of this one is taken back.
        if (done > 0 && before >= 0) (void)!::ftruncate(fd_, before);
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    while (::fsync(fd_) != 0) {
      // Pipes and terminals cannot be synced; there is nothing to keep.
      if (errno == EINVAL || errno == EROFS) break;
      if (errno == EINTR) continue;
      errno_ = errno;
      return false;
    }
    return true;
  }

 private:
  int fd_;
  bool was_empty_;
  int errno_ = 0;
};

}  // namespace

std::unique_ptr<RecordFile> open_record_file(const std::string& path, std::string& error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixRecordFile>(fd, S_ISREG(st.st_mode) && st.st_size == 0);
}

}  // namespace kalip::program
