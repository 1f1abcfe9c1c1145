// The --record file: what the recorder appends, the file's format from its
// name, failures counted and told; the file itself on this system: appended
// to under its lock and synced, a full disk's part taken back, other
// writers waited for, a pipe never waited on for ever, names in any script.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "dies/cutting/cutting.h"
#include "dies/main_menu.h"
#include "program/record_file.h"

#ifndef _WIN32
namespace {

// Every sync of a file the program asks for, seen on its way to the
// system: which file, how large it was then, and whether the file's lock
// was held.
struct Sync {
  dev_t dev;
  ino_t ino;
  off_t size;
  bool locked;
};
std::vector<Sync> g_syncs;

void note_sync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  bool locked = false;
  // A second open of the same file: its lock fails while the first holds one.
  const int other = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (other >= 0) {
    locked = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
  }
  g_syncs.push_back({st.st_dev, st.st_ino, st.st_size, locked});
}

}  // namespace

extern "C" int fsync(int fd) {
  note_sync(fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
  note_sync(fd);
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
#endif

namespace kalip::program {
namespace {

namespace fs = std::filesystem;

struct FakeFile : RecordFile {
  bool empty = true;
  bool line_ended = true;
  bool part = false;
  std::vector<std::string> appends;  // each call, as given
  int fail_from = 1 << 30;           // the calls from this one on fail
  bool was_empty() const override { return empty; }
  bool ends_a_line() const override { return line_ended; }
  bool part_left() const override { return part; }
  bool append(std::string_view bytes) override {
    if (static_cast<int>(appends.size()) >= fail_from) return false;
    appends.emplace_back(bytes);
    return true;
  }
  std::string last_error() const override { return "No space left on device"; }
};

const LocalTime kStart{2026, 12, 24, 5, 7, 9, 0};

// Accounts differ only in the second of their time, which is enough to tell one call's block from
// another's.
shell::Account account(int second) {
  return {{2026, 12, 24, 5, 8, second, 0},
          "BÜKME KALIPLARI",
          "BÜKME KUVVETİ",
          {{"SAÇ KALINLIĞI", "2", "mm"}},
          {{"BÜKME KUVVETİ", "1760", "kg"}}};
}

// Covers the edges of the suffix check: ".csv" is exactly as long as the suffix and matches, "csv"
// and "" are too short to compare, and in "hesap.csv.txt" only the last four characters count.
TEST(RecordFormat, CsvByTheNamesEnd) {
  EXPECT_EQ(record_format_of("hesap.csv"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of("/tmp/HESAP.CSV"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of(".csv"), RecordFormat::Csv);
  EXPECT_EQ(record_format_of("hesap.txt"), RecordFormat::Text);
  EXPECT_EQ(record_format_of("hesap.csv.txt"), RecordFormat::Text);
  EXPECT_EQ(record_format_of("csv"), RecordFormat::Text);
  EXPECT_EQ(record_format_of(""), RecordFormat::Text);
}

// The expected text comes from the same shell functions the recorder calls, so this fixes the
// number and order of the appends, not the layout of the text.
TEST(Recorder, TextHeadingThenOneAppendPerCalculation) {
  FakeFile f;
  Recorder r(f, RecordFormat::Text, "1.2.3", kStart);
  r.calculated(account(1));
  r.calculated(account(2));
  ASSERT_EQ(f.appends.size(), 3u);
  EXPECT_EQ(f.appends[0], shell::text_heading(kStart, "1.2.3"));
  EXPECT_EQ(f.appends[1], shell::text_block(account(1)));
  EXPECT_EQ(f.appends[2], shell::text_block(account(2)));
  EXPECT_EQ(r.failures(), 0);
  EXPECT_EQ(r.failure_line("x", false), "");
}

// The byte order mark is spelled out here, so a change of the constant shows. In an empty file the
// mark, columns and heading must arrive as one append; a file with content gets the heading alone,
// since a second mark or column row would land among the rows.
TEST(Recorder, CsvMarkAndColumnsOnlyInANewFile) {
  FakeFile fresh;
  Recorder a(fresh, RecordFormat::Csv, "1.2.3", kStart);
  ASSERT_EQ(fresh.appends.size(), 1u);
  EXPECT_EQ(fresh.appends[0], "\xEF\xBB\xBF" + shell::csv_columns() + shell::csv_heading(kStart, "1.2.3"));
  FakeFile old;
  old.empty = false;
  Recorder b(old, RecordFormat::Csv, "1.2.3", kStart);
  b.calculated(account(1));
  ASSERT_EQ(old.appends.size(), 2u);
  EXPECT_EQ(old.appends[0], shell::csv_heading(kStart, "1.2.3"));
  EXPECT_EQ(old.appends[1], shell::csv_block(account(1)));
}

// A file whose last line has no end: the run's heading starts a line of
// its own, in the format's line end.
TEST(Recorder, TheHeadingStartsALineOfItsOwn) {
  for (const RecordFormat format : {RecordFormat::Text, RecordFormat::Csv}) {
    FakeFile f;
    f.empty = false;
    f.line_ended = false;
    Recorder r(f, format, "1.2.3", kStart);
    r.calculated(account(1));
    ASSERT_EQ(f.appends.size(), 2u);
    if (format == RecordFormat::Text) {
      EXPECT_EQ(f.appends[0], "\n" + shell::text_heading(kStart, "1.2.3"));
      EXPECT_EQ(f.appends[1], shell::text_block(account(1)));
    } else {
      EXPECT_EQ(f.appends[0], "\r\n" + shell::csv_heading(kStart, "1.2.3"));
      EXPECT_EQ(f.appends[1], shell::csv_block(account(1)));
    }
  }
}

TEST(Recorder, FailedWritesAreCountedAndToldOnce) {
  FakeFile f;
  f.fail_from = 2;  // the heading and the first block go out
  Recorder r(f, RecordFormat::Text, "1.2.3", kStart);
  r.calculated(account(1));
  r.calculated(account(2));
  r.calculated(account(3));
  EXPECT_EQ(r.failures(), 2);
  EXPECT_EQ(r.failure_line("/a/b.txt", false),
            "kalip: the record file '/a/b.txt' could not be written (No space left on device); "
            "2 calculations not recorded\n");
  EXPECT_EQ(r.failure_line("/a/b.txt", true),
            "kalip: kayıt dosyası '/a/b.txt' yazılamadı (No space left on device); 2 hesap "
            "kaydedilmedi\n");
  // Part of a block that could not be taken back is told too.
  f.part = true;
  EXPECT_EQ(r.failure_line("/a/b.txt", false),
            "kalip: the record file '/a/b.txt' could not be written (No space left on device); "
            "2 calculations not recorded, part of one written\n");
  EXPECT_EQ(r.failure_line("/a/b.txt", true),
            "kalip: kayıt dosyası '/a/b.txt' yazılamadı (No space left on device); 2 hesap "
            "kaydedilmedi, birinin bir kısmı yazıldı\n");
}

fs::path native(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string contents(const std::string& path) {
  std::ifstream in(native(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file holds `want`; where not, how it differs in a few words (the
// contents run to kilobytes of one letter).
::testing::AssertionResult holds(const std::string& path, const std::string& want) {
  const std::string got = contents(path);
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure()
         << path << " holds " << got.size() << " bytes, not " << want.size() << "; from byte " << at
         << " \"" << got.substr(at, 20) << "\" where \"" << want.substr(at, 20) << "\"";
}

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(native(path), std::ios::binary) << bytes;
}

// A folder of the test's own, removed with what it holds.
struct Scratch {
  std::string dir;
  Scratch() {
    static int n = 0;
    const fs::path p = fs::temp_directory_path() /
                       ("kalip-record-" + std::to_string(std::chrono::steady_clock::now()
                                                              .time_since_epoch()
                                                              .count()) +
                        "-" + std::to_string(++n));
    fs::create_directories(p);
    const std::u8string u = p.u8string();
    dir.assign(u.begin(), u.end());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(native(dir), ignored);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

TEST(RecordFile, AppendsNeverTruncates) {
  Scratch scratch;
  const std::string path = scratch.path("r.txt");
  put(path, "kept\n");
  std::string error;
  {
    auto f = open_record_file(path, error);
    ASSERT_TRUE(f) << error;
    EXPECT_FALSE(f->was_empty());
    EXPECT_TRUE(f->append("one\n"));
    EXPECT_TRUE(f->append("two\n"));
    EXPECT_FALSE(f->part_left());
  }
  EXPECT_EQ(contents(path), "kept\none\ntwo\n");
  EXPECT_TRUE(open_record_file(scratch.path("new.csv"), error)->was_empty());

  EXPECT_EQ(open_record_file(scratch.path("gone/r.txt"), error), nullptr);
#ifdef _WIN32
  EXPECT_FALSE(error.empty());  // the system's words, in its language
#else
  EXPECT_EQ(error, "No such file or directory");
#endif
}

// What a record ends with, whatever wrote it last; a new run's heading
// then starts on a line of its own.
TEST(RecordFile, AFileWhoseLastLineHasNoEndGetsOneBeforeTheHeading) {
  struct Case {
    const char* name;
    std::string held;
    bool ends_a_line;
    std::string heading;  // what the run's heading is put after
  };
  const std::string text = shell::text_heading(kStart, "1.2.3");
  const std::string csv = shell::csv_heading(kStart, "1.2.3");
  const Case cases[] = {
      {"r.txt", "", true, ""},
      {"r.txt", "kept\n", true, "kept\n"},
      {"r.txt", "a;b", false, "a;b\n"},
      {"r.csv", "x;y\r\n", true, "x;y\r\n"},
      {"r.csv", "x;y", false, "x;y\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (": " + c.held));
    Scratch scratch;
    const std::string path = scratch.path(c.name);
    if (!c.held.empty()) put(path, c.held);
    std::string error;
    auto f = open_record_file(path, error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->ends_a_line(), c.ends_a_line);
    f.reset();
    RunRecord record;
    std::string line;
    ASSERT_TRUE(record.open(path, false, "1.2.3", kStart, line)) << line;
    const bool is_csv = record_format_of(path) == RecordFormat::Csv;
    const std::string first =
        is_csv && c.held.empty() ? std::string(shell::kCsvByteOrderMark) + shell::csv_columns() : "";
    EXPECT_EQ(contents(path), c.heading + first + (is_csv ? csv : text));
  }
}

TEST(RunRecord, AFileThatCannotBeOpenedIsOneLineInTheUsersLanguage) {
  for (const bool turkish : {false, true}) {
    RunRecord record;
    std::string line;
    EXPECT_FALSE(record.open("no-such-folder/r.txt", turkish, "1.0.0", LocalTime{}, line));
    EXPECT_TRUE(line.starts_with(turkish ? "kalip: kayıt dosyası 'no-such-folder/r.txt' açılamıyor: "
                                         : "kalip: cannot open the record file 'no-such-folder/r.txt': "))
        << line;
    EXPECT_TRUE(line.ends_with("\n"));
    // The first line break must be the last character, which makes the message exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // A failed open returns before the recorder is made, so run_screens would get a null observer.
    EXPECT_EQ(record.recorder(), nullptr);
  }
}

TEST(RunRecord, AWrittenRecordLeavesTheStatusAsItIs) {
  Scratch scratch;
  const std::string path = scratch.path("r.txt");
  {
    RunRecord record;
    std::string line;
    ASSERT_TRUE(record.open(path, false, "1.0.0", LocalTime{}, line)) << line;
    ASSERT_NE(record.recorder(), nullptr);
    for (int status : {0, 1, 130, 71}) {
      EXPECT_EQ(record.ended(status, line), status);
      EXPECT_TRUE(line.empty());
    }
  }
  EXPECT_FALSE(contents(path).empty());  // the run's heading
}

// Letters beyond any one code page: the file gets exactly the name given,
// and a message names it as given. (In Windows' ANSI code page the Turkish,
// Greek and Japanese letters cannot all be written.)
TEST(RecordFile, ANameInAnyScriptIsTheFilesName) {
#ifdef _WIN32
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "the ANSI code page is UTF-8: every name fits it";
#endif
  Scratch scratch;
  const std::string name = "kayıt-ş-İ-Ωμέγα-記録.txt";
  std::string error;
  {
    auto f = open_record_file(scratch.path(name), error);
    ASSERT_TRUE(f) << error;
    EXPECT_TRUE(f->append("bir\n"));
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(native(scratch.dir))) {
    const std::u8string u = e.path().filename().u8string();
    names.emplace_back(u.begin(), u.end());
  }
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(contents(scratch.path(name)), "bir\n");

  const std::string missing = scratch.path("yok-Ωμέγα-記録/" + name);
  RunRecord record;
  std::string line;
  EXPECT_FALSE(record.open(missing, false, "1.0.0", LocalTime{}, line));
  EXPECT_TRUE(line.starts_with("kalip: cannot open the record file '" + missing + "': ")) << line;
}

// Another program appending to the same record (a second kalip) holds the
// file's lock while it writes: a block waits for it, and what that one
// wrote meanwhile stays, also when this block's write fails and is taken
// back.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& path) {
#ifdef _WIN32
    h_ = CreateFileW(native(path).wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
#endif
  }
  ~OtherWriter() {
#ifdef _WIN32
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  bool lock() {
#ifdef _WIN32
    OVERLAPPED whole{};
    return LockFileEx(h_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
#else
    return ::flock(fd_, LOCK_EX) == 0;
#endif
  }
  void unlock() {
#ifdef _WIN32
    OVERLAPPED whole{};
    UnlockFileEx(h_, 0, MAXDWORD, MAXDWORD, &whole);
#else
    ::flock(fd_, LOCK_UN);
#endif
  }
  bool write(std::string_view bytes) {
#ifdef _WIN32
    DWORD n = 0;
    return SetFilePointerEx(h_, LARGE_INTEGER{}, nullptr, FILE_END) &&
           WriteFile(h_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
#else
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
#endif
  }

 private:
#ifdef _WIN32
  HANDLE h_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A disk of two pages (8 KiB), for a write that runs out of room. On Linux
// a tmpfs mounted here (as root); under Wine the folder of one that
// program/tests/tiny_disk.sh mounted, named in KALIP_TINY_DISK.
struct TinyDisk {
  std::string dir;
  bool ready = false;
  std::string why_not;
#ifdef _WIN32
  TinyDisk() {
    const char* at = std::getenv("KALIP_TINY_DISK");
    if (!at || !*at) {
      why_not = "KALIP_TINY_DISK names no tiny disk (program/tests/tiny_disk.sh mounts one)";
      return;
    }
    dir = std::string("Z:") + at;
    for (char& c : dir)
      if (c == '/') c = '\\';
    ready = true;
  }
#else
  Scratch scratch;
  TinyDisk() {
    dir = scratch.path("disk");
    ::mkdir(dir.c_str(), 0700);
    ready = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k") == 0;
    if (!ready) why_not = "mounting a tmpfs needs root";
  }
  ~TinyDisk() {
    if (ready) ::umount2(dir.c_str(), MNT_DETACH);
  }
#endif
  std::string path(const std::string& name) const { return dir + "/" + name; }
  // One page taken by another file, `record` holding `seed`: what is left
  // is the rest of the record's second page.
  void fill(const std::string& record, const std::string& seed) const {
    put(path("other"), "x");
    put(record, seed);
  }
};

TEST(RecordFile, AFullDiskTakesBackWhatWentOutOfTheBlock) {
  TinyDisk disk;
  if (!disk.ready) GTEST_SKIP() << disk.why_not;
  const std::string path = disk.path("r.txt");
  const std::string seed(3900, 'k');
  disk.fill(path, seed);
  std::string error;
  auto f = open_record_file(path, error);
  ASSERT_TRUE(f) << error;
  EXPECT_TRUE(f->append(std::string(100, 'a')));  // fits
  EXPECT_FALSE(f->append(std::string(300, 'b')));  // 96 bytes would
  EXPECT_FALSE(f->part_left());
  EXPECT_FALSE(f->last_error().empty());
  EXPECT_TRUE(holds(path, seed + std::string(100, 'a')));
}

TEST(RecordFile, ABlockWaitsForAnotherWritersLockAndKeepsWhatItWrote) {
  TinyDisk disk;
  for (const bool full : {false, true}) {
    if (full && !disk.ready) GTEST_SKIP() << "and a full disk: " << disk.why_not;
    SCOPED_TRACE(full ? "on a disk that fills up" : "on a disk with room");
    Scratch scratch;
    const std::string path = full ? disk.path("r.txt") : scratch.path("r.txt");
    const std::string seed(3000, 's'), theirs(900, 't'), ours(300, 'o');
    if (full)
      disk.fill(path, seed);  // room for theirs, then not for ours
    else
      put(path, seed);
    std::string error;
    auto f = open_record_file(path, error, 20'000);
    ASSERT_TRUE(f) << error;

    OtherWriter other(path);
    ASSERT_TRUE(other.lock());
    std::atomic<int> appended{-1};
    std::thread writer([&] { appended = f->append(ours) ? 1 : 0; });
    sleep_ms(300);
    EXPECT_EQ(appended, -1) << "the block did not wait for the other writer's lock";
    EXPECT_TRUE(holds(path, seed));
    EXPECT_TRUE(other.write(theirs));
    other.unlock();
    writer.join();

    EXPECT_EQ(appended, full ? 0 : 1);
    EXPECT_TRUE(holds(path, seed + theirs + (full ? "" : ours)));
    EXPECT_FALSE(f->part_left());
  }
}

TEST(RecordFile, ALockHeldBeyondThePatienceGivesTheRecordUp) {
  Scratch scratch;
  const std::string path = scratch.path("r.txt");
  std::string error;
  auto f = open_record_file(path, error, 200);
  ASSERT_TRUE(f) << error;
  OtherWriter other(path);
  ASSERT_TRUE(other.lock());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(f->append("one\n"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(f->last_error(), "another program kept the file locked for 200 ms");
  other.unlock();
  // Given up: the next block is not waited for again.
  EXPECT_FALSE(f->append("two\n"));
  EXPECT_EQ(f->last_error(), "another program kept the file locked for 200 ms");
  EXPECT_EQ(contents(path), "");
}

#ifndef _WIN32
// Each block is on the disk before append() returns: one sync after its
// write, while the lock is still held.
TEST(RecordFile, EachBlockIsSyncedAfterItsWriteUnderTheLock) {
  Scratch scratch;
  const std::string path = scratch.path("r.txt");
  put(path, "kept\n");
  std::string error;
  auto f = open_record_file(path, error);
  ASSERT_TRUE(f) << error;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  g_syncs.clear();
  ASSERT_TRUE(f->append("one\n"));
  ASSERT_TRUE(f->append("three\n"));
  std::vector<off_t> sizes;
  for (const Sync& s : g_syncs) {
    if (s.dev != st.st_dev || s.ino != st.st_ino) continue;
    sizes.push_back(s.size);
    EXPECT_TRUE(s.locked) << "synced without the lock at size " << s.size;
  }
  EXPECT_EQ(sizes, (std::vector<off_t>{9, 15}));
}

TEST(RecordFile, AFullDeviceFailsTheAppend) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string error;
  auto f = open_record_file("/dev/full", error);
  ASSERT_TRUE(f) << error;
  EXPECT_FALSE(f->append("block\n"));
  EXPECT_EQ(f->last_error(), "No space left on device");
}

// A device that takes not even the heading would lose every calculation:
// refused at the start, in one line, as a file that cannot be opened.
TEST(RunRecord, ARecordThatTakesNotEvenTheHeadingIsRefused) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (const bool turkish : {false, true}) {
    RunRecord record;
    std::string line;
    EXPECT_FALSE(record.open("/dev/full", turkish, "1.0.0", LocalTime{}, line));
    EXPECT_EQ(line, turkish ? "kalip: kayıt dosyası '/dev/full' yazılamıyor: No space left on device\n"
                            : "kalip: cannot write to the record file '/dev/full': No space left on device\n");
    EXPECT_EQ(record.recorder(), nullptr);
  }
}

// Ends the test program, saying so, when a test hangs: before the record
// waited on nothing, these hung for ever.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    struct sigaction sa {};
    sa.sa_handler = [](int) {
      static const char kLine[] = "\nthe test hung: a record file held the program\n";
      (void)!::write(STDERR_FILENO, kLine, sizeof kLine - 1);
      _exit(1);
    };
    ::sigaction(SIGALRM, &sa, &old_);
    ::alarm(seconds);
  }
  ~Watchdog() {
    ::alarm(0);
    ::sigaction(SIGALRM, &old_, nullptr);
  }

 private:
  struct sigaction old_ {};
};

// A named pipe in a folder of the test's own, and its read end.
struct Fifo {
  Scratch scratch;
  std::string path = scratch.path("pipe");
  int reader = -1, filler = -1;
  Fifo() { ::mkfifo(path.c_str(), 0600); }
  ~Fifo() {
    if (reader >= 0) ::close(reader);
    if (filler >= 0) ::close(filler);
  }
  void open_reader() { reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
  // Fills the pipe with bytes of the test's own: nothing more goes in
  // until the reader reads.
  void fill() {
    filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string bytes(4096, 'f');
    for (const std::size_t n : {bytes.size(), std::size_t{1}})
      while (::write(filler, bytes.data(), n) > 0) {
      }
  }
  std::string drain() {
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    return got;
  }
};

TEST(RecordFile, APipeThatNobodyReadsIsRefusedAtOnce) {
  Watchdog watchdog(20);
  Fifo fifo;
  std::string error;
  EXPECT_EQ(open_record_file(fifo.path, error), nullptr);
  EXPECT_EQ(error, kNoReaderWords);
}

TEST(RecordFile, APipeThatStopsBeingReadIsGivenUpAfterThePatience) {
  Watchdog watchdog(20);
  Fifo fifo;
  fifo.open_reader();
  std::string error;
  auto f = open_record_file(fifo.path, error, 300);
  ASSERT_TRUE(f) << error;
  EXPECT_TRUE(f->append("heading\n"));
  EXPECT_EQ(fifo.drain(), "heading\n");
  fifo.fill();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(f->append("block\n"));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(300));
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(f->last_error(), "nothing could be written for 300 ms");
  EXPECT_FALSE(f->part_left());
  // Given up for the rest of the run: a later block fails at once, also
  // once the pipe is read again.
  EXPECT_NE(fifo.drain(), "");
  EXPECT_FALSE(f->append("later\n"));
  EXPECT_EQ(fifo.drain(), "");
  EXPECT_EQ(f->last_error(), "nothing could be written for 300 ms");
}

// A block not written makes an ordinary end (the closing screen, an error
// report, a break) end with 74, and says so; other ends keep theirs.
TEST(RunRecord, AnUnwrittenBlockMakesEveryOrdinaryEnd74) {
  Watchdog watchdog(20);
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  Fifo fifo;
  fifo.open_reader();
  RunRecord record;
  std::string line;
  ASSERT_TRUE(record.open(fifo.path, false, "1.0.0", kStart, line)) << line;
  ASSERT_NE(record.recorder(), nullptr);
  EXPECT_EQ(fifo.drain(), shell::text_heading(kStart, "1.0.0"));
  ::close(fifo.reader);  // nobody reads any more: the block's write fails
  fifo.reader = -1;
  record.recorder()->calculated(account(1));
  for (const auto& [status, becomes] : {std::pair{0, 74}, {1, 74}, {130, 74}, {71, 71}, {70, 70}}) {
    EXPECT_EQ(record.ended(status, line), becomes) << status;
    EXPECT_EQ(line, "kalip: the record file '" + fifo.path +
                        "' could not be written (Broken pipe); 1 calculation not recorded\n");
  }
  ::sigaction(SIGPIPE, &old, nullptr);
}
#endif

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

// Reads from the source tree, whose path the build supplies. A missing file gives an empty string,
// so callers must check for it.
std::string source_file(const std::string& name) {
  std::ifstream in(std::string(KALIP_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example record in the README and both manual pages is what the
// program writes for that calculation.
TEST(RecordExample, TheDocumentsShowWhatIsWritten) {
  screens::Numbers numbers;
  numbers[screens::Num::ShearStrength] = 36;
  numbers[screens::Num::SheetThickness] = 2;
  // Chosen as its menus offer it: the family, the clearance, the thin sheet.
  const std::string_view chosen[] = {dies::main_menu().items[1].label,
                                     dies::cutting::menu.items[1].label,
                                     dies::cutting::clearance_menu.items[1].label};
  const screens::Calculation& calc = dies::cutting::clearance_thin;
  const float value = calc.formula(0)(screens::Inputs{numbers}).to_single();
  const std::string example =
      shell::text_heading({2026, 12, 24, 10, 15, 2, 0}, KALIP_VERSION) +
      shell::text_block(shell::account_of(chosen, calc, numbers, {&value, 1},
                                          {2026, 12, 24, 10, 15, 40, 0}));
  for (const char* doc : {"README.md", "doc/kalip.1.in", "doc/kalip.tr.1.in"}) {
    std::string text = source_file(doc);
    ASSERT_FALSE(text.empty()) << doc;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\\(pc", "·"},
                                   {"@PROJECT_VERSION@", KALIP_VERSION}}) {
      for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    }
    EXPECT_NE(text.find(example), std::string::npos) << doc << " lacks\n" << example;
  }
}

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

// Every prompt's unit in the tables is the one the Turkish manual page gives
// on the line under that prompt ("t, sac kalınlığı, mm.").
TEST(RecordUnits, ThePromptsUnitsAreThoseOfTheManualPage) {
  const std::string page = source_file("doc/kalip.tr.1.in");
  for (const screens::Calculation* calc : dies::calculations()) {
    for (const screens::Prompt& p : calc->prompts) {
      SCOPED_TRACE(std::string(calc->name) + ": " + p.text);
      // The quotes and the line break make the match cover the whole prompt, so one that merely
      // begins another is not taken for it. The first match is used, so prompts with the same
      // wording need the same unit.
      const std::string entry = ".B \"" + std::string(p.text) + "\"\n";
      const std::size_t at = page.find(entry);
      ASSERT_NE(at, std::string::npos);
      const std::size_t from = at + entry.size();
      std::string line = page.substr(from, page.find('\n', from) - from);
      // Brings the page's notation to that of the tables. The comma and full stop around "derece"
      // limit the change to the unit at the end: ", derece." becomes ", °.".
      for (const auto& [roff, shown] : {std::pair<std::string, std::string>{"mm\\[u2074]", "mm⁴"},
                                        {"mm^4", "mm⁴"},
                                        {", derece.", ", °."}}) {
        if (const auto k = line.find(roff); k != std::string::npos) line.replace(k, roff.size(), shown);
      }
      // A null unit and an empty one differ. Empty means no dimension, and the page must say
      // "(birimsiz)."; null becomes "(none)", because building a string from a null pointer is
      // undefined, and the page is then searched for that word.
      const std::string unit = p.unit ? p.unit : "(none)";
      if (unit.empty())
        EXPECT_TRUE(line.ends_with("(birimsiz).")) << line;
      else
        EXPECT_TRUE(line.ends_with(", " + unit + ".")) << line;
    }
  }
}

}  // namespace
}  // namespace kalip::program
