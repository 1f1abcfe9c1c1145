// The record file on POSIX systems. Opened without blocking, so that a pipe
// nobody reads is refused instead of waited on; each block goes out under
// the file's flock in one write, is synced, and is taken back if it did not
// all go in. No write holds the program: an ending signal stops it at once,
// and a file that takes nothing for the patience given is given up.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program/record_file.h"
#include "terminal/model/system_clock.h"
#include "terminal/posix/signals.h"

namespace kalip::program {
namespace {

bool ending_signal_came() { return posix::SignalHandling::ending() != 0; }

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(int fd, const struct stat& st, bool ends_a_line, int patience_ms)
      : fd_(fd),
        regular_(S_ISREG(st.st_mode)),
        was_empty_(regular_ && st.st_size == 0),
        ends_a_line_(ends_a_line),
        patience_ms_(patience_ms) {}
  ~PosixRecordFile() override { ::close(fd_); }
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;

  bool was_empty() const override { return was_empty_; }
  bool ends_a_line() const override { return ends_a_line_; }
  bool part_left() const override { return part_left_; }
  std::string last_error() const override { return words_.empty() ? std::strerror(errno_) : words_; }

  bool append(std::string_view bytes) override {
    if (given_up_) return false;
    std::int64_t since = clock_.now_us();
    // Other programs writing the same record wait here for this block, and
    // this one for theirs: a take-back then cuts only bytes of this block.
    bool locked = false;
    while (regular_ && !locked) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        locked = true;
      } else if (errno != EWOULDBLOCK && errno != EINTR) {
        break;  // a file system without locks: written unlocked
      } else if (!wait(-1, since)) {
        if (given_up_) words_ = locked_words(patience_ms_);
        return false;
      }
    }
    const Unlock unlock{locked ? fd_ : -1};

    struct stat st {};
    const off_t before = regular_ && ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    std::size_t done = 0;
    while (done < bytes.size()) {
      // One write for the whole block; a second only after a short one.
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        since = clock_.now_us();
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        // A pipe that is full: waited on while it makes progress.
        if (wait(fd_, since)) continue;
        if (given_up_) words_ = stalled_words(patience_ms_);
        return take_back(before, done);
      }
      errno_ = n < 0 ? errno : ENOSPC;
      words_.clear();
      return take_back(before, done);
    }
    while (::fsync(fd_) != 0) {
      // Pipes and terminals cannot be synced; there is nothing to keep.
      if (errno == EINVAL || errno == EROFS) break;
      if (errno == EINTR) continue;
      errno_ = errno;
      words_.clear();
      return false;
    }
    return true;
  }

 private:
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::flock(fd, LOCK_UN);
    }
  };

  // A short wait for room in `fd` (or only time, for -1). False when the
  // write must stop: an ending signal came (the program ends now), or
  // nothing went since `since` for the patience given (the record is given
  // up for the rest of the run).
  bool wait(int fd, std::int64_t since) {
    if (ending_signal_came()) return interrupted();
    if (clock_.now_us() - since >= std::int64_t{patience_ms_} * 1000) {
      given_up_ = true;
      errno_ = EAGAIN;
      return false;
    }
    if (fd >= 0) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 50);
    } else {
      const timespec pause{0, 20'000'000};
      ::nanosleep(&pause, nullptr);
    }
    return ending_signal_came() ? interrupted() : true;
  }

  bool interrupted() {
    errno_ = EINTR;
    words_.clear();
    return false;
  }

  // No half block: what went out of this one is taken back, if the file
  // holds nothing after it (a writer that does not lock could have added
  // some); otherwise it stays, and is told.
  bool take_back(off_t before, std::size_t done) {
    if (done == 0) return false;
    struct stat st {};
    if (before >= 0 && ::fstat(fd_, &st) == 0 && st.st_size == before + static_cast<off_t>(done) &&
        ::ftruncate(fd_, before) == 0)
      return false;
    part_left_ = true;
    return false;
  }

  int fd_;
  bool regular_;
  bool was_empty_;
  bool ends_a_line_;
  int patience_ms_;
  SystemClock clock_;  // the patience's
  bool given_up_ = false;
  bool part_left_ = false;
  int errno_ = 0;
  std::string words_;  // for a failure that has no errno of its own
};

// Whether the regular file `st` (open as `path`) ends with a line end; true
// when that cannot be read.
bool ends_a_line(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size == 0) return true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return true;
  struct stat same {};
  char last = '\n';
  if (::fstat(fd, &same) != 0 || same.st_dev != st.st_dev || same.st_ino != st.st_ino ||
      ::pread(fd, &last, 1, st.st_size - 1) != 1)
    last = '\n';
  ::close(fd);
  return last == '\n';
}

}  // namespace

std::unique_ptr<RecordFile> open_record_file(const std::string& path, std::string& error,
                                             int patience_ms) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    error = err == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode) ? kNoReaderWords
                                                                                    : std::strerror(err);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixRecordFile>(fd, st, ends_a_line(path, st), patience_ms);
}

}  // namespace kalip::program
