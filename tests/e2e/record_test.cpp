// --record FILE on the real program: the record of a walk through every
// family, in text and CSV; no finished calculation lost to SIGKILL; a file
// that cannot be taken refused before the screen; a pipe that stops being
// read never holding the program; a full disk told at the end, however the
// run ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// A folder of the test's own, removed with what it holds.
struct Scratch {
  std::string dir;
  Scratch() {
    // mkdtemp puts the folder's real name over the X's, so the template has to be a writable array
    // and not a pointer to a literal.
    char t[] = "/tmp/kalip-e2e-record-XXXXXX";
    dir = ::mkdtemp(t);
  }
  // The negation uses up the result of system, which a cast to void alone may not keep the
  // compiler from warning about. The folder goes with its contents, so whatever uses it must be
  // declared after the Scratch and so end before it.
  ~Scratch() { (void)!std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

std::string contents(const std::string& path) {
  // Binary, so that CR LF and the mark at the start come through as they are on the disk. A file
  // that does not open gives an empty string, which then fails in the comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a record with every date and time masked; `crlf` lines end
// in CR LF (each is checked to).
std::vector<std::string> masked_lines(std::string text, bool crlf) {
  // Text records carry the dotted form and CSV records the ISO one; both are masked whichever file
  // it is, so one function serves the two formats.
  static const std::regex turkish(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)");
  static const std::regex iso(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  text = std::regex_replace(text, turkish, "DD.MM.YYYY hh:mm:ss");
  text = std::regex_replace(text, iso, "YYYY-MM-DD hh:mm:ss");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text closed by a line end becomes a line. For "a\nb" the loop keeps "a" and stops with
  // start at 2 while the size is 3, which the check after the loop reports.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (crlf) {
      EXPECT_TRUE(line.ends_with("\r")) << "no CR LF: " << line;
      // A missing CR is already reported above; popping regardless would eat a character of the
      // text and hide what the line held.
      if (line.ends_with("\r")) line.pop_back();
    }
    lines.push_back(line);
  }
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

// Takes a copy, so the shared expected records keep their "@V". Just the first one in a line is
// replaced.
std::vector<std::string> with_version(std::vector<std::string> lines) {
  for (std::string& l : lines) {
    const auto at = l.find("@V");
    if (at != std::string::npos) l.replace(at, 2, KALIP_VERSION);
  }
  return lines;
}

// Runs to the end of the longer list and shows "(none)" for a line that one side lacks. The checks
// do not stop the test, so one run shows every line that differs.
void expect_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t k = 0; k < std::max(got.size(), want.size()); ++k) {
    EXPECT_EQ(k < got.size() ? got[k] : "(none)", k < want.size() ? want[k] : "(none)")
        << "line " << k + 1;
  }
}

// The text of one step is what lets the next one start: its keys are not sent before that text is
// on the screen.
struct Step {
  std::string keys;  // sent once the screen before is there
  int row;           // where the text must then stand, from column 26
  std::string text;
};

// One calculation of each family from the main menu, each with a key in its
// result wait that leads back to the main menu.
const std::vector<Step> kWalk = {
    {"1", 6, "║    KESME KALIPLARI     ║"},
    {"1", 12, "║ 1 ║ 3mm'ye Kadar Saçlar için  ║"},
    {"1", 11, "KESME MUKAVEMETİ (KG/MM²) :"},
    {"36\r", 12, "SAÇ KALINLIĞI             :"},
    {"2\r", 11, "║ Kesme Boşluğu : ║ .06 "},
    {"3", 6, "║    KESME KALIPLARI     ║"},
    {"4", 5, kMainTitle},
    {"2", 8, "║    BÜKME KALIPLARI     ║"},
    {"1", 12, "1. KENAR                :"},
    {"10\r20\r30\r0\r0\r60\r2\r40\r", 11, "║ BÜKME KUVVETİ: ║ 2112 "},
    {"2", 5, kMainTitle},
    {"3", 5, "║     ÇEKME KALIPLARI     ║"},
    {"1", 11, "ÇEKİLECEK YÜKSEKLİK  :"},
    {"100\r50\r", 11, "║ Çekme Sayısı : ║ 2.061856 "},
    {"7", 5, kMainTitle},
    {"4", 8, "║ KENARLAMA KALIPLARI ║"},
    {"1", 12, "SAÇ KALINLIĞI           :"},
    {"1\r20\r10\r40\r", 11, "║ KENARLAMA KUVVETİ : ║ 828.9601 "},
    {"2", 5, kMainTitle},
    {"5", 5, "║   YUVARLAMA KALIPLARI   ║"},
    {"1", 12, "DIŞ BÜKÜM RADÜSÜ :"},
    {"10\r.5\r2\r", 11, "║ TARAFSIZ EKSEN RADÜSÜ : ║ 9 "},
    {"5", 5, kMainTitle},
};

::testing::AssertionResult walk(Session& s, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    // A step such as "10\r20\r30\r" goes out one byte per send, with no look at the screen in
    // between; only the text after the last key is waited for.
    for (char c : step.keys) s.send(std::string(1, c));
    // The texts with a result end in a blank after the number, so that ".06 " is not met by a
    // longer number such as .061.
    if (!s.wait_text(step.row, step.text, 26, kLong))
      return ::testing::AssertionFailure()
             << "after \"" << step.keys << "\" no \"" << step.text << "\"\n" << pty::dump(s);
  }
  return ::testing::AssertionSuccess();
}

// Leaves through the closing screen; the exit.
std::optional<pty::Exit> leave(Session& s) {
  // Unlike quit(), this judges nothing and hands the exit to the caller, since a test here expects
  // a status other than 0. It must be called at the main menu, where 6 leads out.
  s.send("6");
  // Row 10 of the main menu is the line of item 2 and has no "═══" in it, so finding one there
  // means that the closing screen has come.
  if (!s.wait_for([&] { return s.row_text(10).find("═══") != std::string::npos; }, kLong))
    return std::nullopt;
  s.send("x");
  return s.wait_exit(kLong);
}

// The format is not asked for by an option: the tests get text or CSV by the file's name alone,
// .txt or .csv.
pty::Options recording(const std::string& file) {
  pty::Options o = options();
  o.arguments = {"--record", file};
  return o;
}

const std::vector<std::string> kTextRecord = {
      "kalip @V · DD.MM.YYYY hh:mm:ss",
      "========================================================================",
      "",
      "DD.MM.YYYY hh:mm:ss · KESME KALIPLARI",
      "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)",
      "    KESME MUKAVEMETİ (KG/MM²)   36  kg/mm²",
      "    SAÇ KALINLIĞI                2  mm",
      "  = Kesme Boşluğu              .06  mm",
      "",
      "DD.MM.YYYY hh:mm:ss · BÜKME KALIPLARI",
      "BÜKME KUVVETİ",
      "    1. KENAR          10  mm",
      "    2. KENAR          20  mm",
      "    3. KENAR          30  mm",
      "    4. KENAR           0  mm",
      "    5. KENAR           0  mm",
      "    TOPLAM KENAR      60  mm",
      "    SAÇ KALINLIĞI      2  mm",
      "    ÇEKME DAYANIMI    40  kg/mm²",
      "  = BÜKME KUVVETİ   2112  kg (20.71 kN)",
      "",
      "DD.MM.YYYY hh:mm:ss · ÇEKME KALIPLARI",
      "ÇEKME SAYISI",
      "    ÇEKİLECEK YÜKSEKLİK       100  mm",
      "    ÇEKİLECEK ÇAP              50  mm",
      "  = Çekme Sayısı         2.061856",
      "",
      "DD.MM.YYYY hh:mm:ss · KENARLAMA KALIPLARI",
      "KENARLAMA KUVVETİ",
      "    SAÇ KALINLIĞI                   1  mm",
      "    ORTALAMA KENARLAMA ÇAPI        20  mm",
      "    DELME ÇAPI                     10  mm",
      "    ÇEKME DAYANIMI                 40  kg/mm²",
      "  = KENARLAMA KUVVETİ        828.9601  kg (8.129 kN)",
      "",
      "DD.MM.YYYY hh:mm:ss · YUVARLAMA KALIPLARI",
      "TARAFSIZ EKSEN RADÜSÜ",
      "    DIŞ BÜKÜM RADÜSÜ       10  mm",
      "    KATSAYI                .5",
      "    SAÇ KALINLIĞI           2  mm",
      "  = TARAFSIZ EKSEN RADÜSÜ   9  mm",
      "",
};

const std::vector<std::string> kCsvRecord = {
      "Zaman;Kalıp;Hesap;Tür;Ad;Değer;Birim",
      "YYYY-MM-DD hh:mm:ss;;;Başlangıç;kalip @V;;",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;KESME MUKAVEMETİ (KG/MM²);36;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;KESME KALIPLARI;KESME BOŞLUĞU (3mm'ye Kadar Saçlar için);Sonuç;Kesme Boşluğu;,06;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;1. KENAR;10;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;2. KENAR;20;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;3. KENAR;30;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;4. KENAR;0;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;5. KENAR;0;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;TOPLAM KENAR;60;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Girdi;ÇEKME DAYANIMI;40;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;2112;kg",
      "YYYY-MM-DD hh:mm:ss;BÜKME KALIPLARI;BÜKME KUVVETİ;Sonuç;BÜKME KUVVETİ;20,71;kN",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK YÜKSEKLİK;100;mm",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Girdi;ÇEKİLECEK ÇAP;50;mm",
      "YYYY-MM-DD hh:mm:ss;ÇEKME KALIPLARI;ÇEKME SAYISI;Sonuç;Çekme Sayısı;2,061856;",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;SAÇ KALINLIĞI;1;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ORTALAMA KENARLAMA ÇAPI;20;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;DELME ÇAPI;10;mm",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Girdi;ÇEKME DAYANIMI;40;kg/mm²",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;828,9601;kg",
      "YYYY-MM-DD hh:mm:ss;KENARLAMA KALIPLARI;KENARLAMA KUVVETİ;Sonuç;KENARLAMA KUVVETİ;8,129;kN",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;DIŞ BÜKÜM RADÜSÜ;10;mm",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;KATSAYI;,5;",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Girdi;SAÇ KALINLIĞI;2;mm",
      "YYYY-MM-DD hh:mm:ss;YUVARLAMA KALIPLARI;TARAFSIZ EKSEN RADÜSÜ;Sonuç;TARAFSIZ EKSEN RADÜSÜ;9;mm",
};

// The line already in the file must stay first, with the heading right after it. The file is read
// after the program has ended.
TEST(Record, TextOfAWalkThroughEveryFamilyAppendedToWhatTheFileHeld) {
  Scratch scratch;
  const std::string file = scratch.path("hesaplar.txt");
  { std::ofstream(file) << "an earlier line\n"; }
  Session s(recording(file));
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(walk(s, kWalk));
  auto end = leave(s);
  ASSERT_TRUE(end) << pty::dump(s);
  EXPECT_TRUE(end->exited && end->code == 0) << end->describe();
  EXPECT_EQ(s.error_output(), "");
  EXPECT_TRUE(restored(s));
  std::vector<std::string> want{"an earlier line"};
  for (const std::string& l : with_version(kTextRecord)) want.push_back(l);
  expect_lines(masked_lines(contents(file), false), want);
}

TEST(Record, CsvOfTheSameWalkWithTheMarkOnlyInANewFile) {
  Scratch scratch;
  const std::string file = scratch.path("hesaplar.csv");
  // The first run creates the file and the second finds it there, so the second must add neither a
  // mark nor the row of column names.
  for (int run = 0; run < 2; ++run) {
    Session s(recording(file));
    ASSERT_TRUE(reach_main_menu(s));
    // With no steps walk() succeeds at once, and the second run goes straight from the main menu
    // to the closing screen.
    ASSERT_TRUE(walk(s, run == 0 ? kWalk : std::vector<Step>{}));
    auto end = leave(s);
    ASSERT_TRUE(end) << pty::dump(s);
    EXPECT_TRUE(end->exited && end->code == 0) << end->describe();
  }
  const std::string csv = contents(file);
  // Must stop the test when it fails: substr(3) below throws on a file shorter than the mark.
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos) << "a second mark";
  std::vector<std::string> want = with_version(kCsvRecord);
  want.push_back(want[1]);  // the second run: its start, no calculation
  expect_lines(masked_lines(csv.substr(3), true), want);
}

TEST(Record, SigkillInAResultWaitKeepsEveryFinishedBlock) {
  Scratch scratch;
  const std::string file = scratch.path("r.txt");
  Session s(recording(file));
  ASSERT_TRUE(reach_main_menu(s));
  // The clearance, back to the main menu, then the bending force; killed
  // while its result waits.
  ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin(), kWalk.begin() + 10)));
  // SIGKILL cannot be caught, so nothing done on the way out can help: the block must have been
  // written by the time its result is seen on the screen. For the same reason the terminal is not
  // checked for being restored.
  s.signal(SIGKILL);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->signal, SIGKILL) << end->describe();
  // Heading, the clearance's block and the bending force's, up to its blank line.
  const std::vector<std::string> all = with_version(kTextRecord);
  // The 21 lines are 3 of heading, 6 of the clearance and 12 of the bending force.
  expect_lines(masked_lines(contents(file), false),
               std::vector<std::string>(all.begin(), all.begin() + 21));
}

// A file that cannot be opened, a pipe that nobody reads (waiting for a
// reader would hang the start), a device that takes not even the heading:
// one line, status 2, nothing drawn. A name that holds controls or
// format characters is shown escaped.
TEST(Record, AFileThatCannotBeTakenIsRefusedBeforeTheScreen) {
  Scratch scratch;
  const std::string fifo = scratch.path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string file;
    std::string line_start;
  };
  const Case cases[] = {
      {scratch.path("no/such/folder.txt"),
       "kalip: cannot open the record file '" + scratch.path("no/such/folder.txt") + "': "},
      {scratch.dir, "kalip: cannot open the record file '" + scratch.dir + "': "},
      {fifo, "kalip: cannot open the record file '" + fifo + "': no program reads from the pipe\n"},
      {"/dev/full", "kalip: cannot write to the record file '/dev/full': No space left on device\n"},
      {scratch.path("yok/kay\u202Etxt.exe"),
       "kalip: cannot open the record file '" + scratch.path("yok/kay\\xE2\\x80\\xAEtxt.exe") + "': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.file == "/dev/full" && ::access("/dev/full", W_OK) != 0) continue;
    pty::Options o = recording(c.file);
    o.record = true;
    Session s(o);
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end) << "still running";
    EXPECT_TRUE(end->exited && end->code == 2) << end->describe();
    s.pump(50);
    EXPECT_EQ(s.output(), "") << "bytes reached the terminal";
    const std::string err = s.error_output();
    EXPECT_TRUE(err.starts_with(c.line_start)) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(restored(s));
  }
}

// A named pipe the test reads from, until it stops: it then fills the pipe
// with bytes of its own, and the program's next block finds no room.
struct Pipe {
  Scratch scratch;
  std::string path = scratch.path("pipe");
  int reader = -1, filler = -1;
  Pipe() {
    ::mkfifo(path.c_str(), 0600);
    reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~Pipe() {
    ::close(reader);
    if (filler >= 0) ::close(filler);
  }
  std::string drain() {
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    return got;
  }
  // Returns how many bytes went in.
  std::size_t stop_reading() {
    filler = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string bytes(4096, 'f');
    std::size_t put = 0;
    for (const std::size_t n : {bytes.size(), std::size_t{1}})
      for (ssize_t w; (w = ::write(filler, bytes.data(), n)) > 0;) put += static_cast<std::size_t>(w);
    return put;
  }
};

// The clearance with 36 and 2 from the main menu, its block then due.
void start_clearance(Session& s) {
  for (const Step& step : std::vector<Step>(kWalk.begin(), kWalk.begin() + 4)) s.send(step.keys);
  ASSERT_TRUE(s.wait_text(12, "SAÇ KALINLIĞI             :", 26, kLong)) << pty::dump(s);
  s.send("2\r");
}

TEST(Record, AnEndingSignalEndsARunWhoseBlockFindsThePipeFull) {
  Pipe pipe;
  Session s(recording(pipe.path));
  ASSERT_TRUE(reach_main_menu(s));
  EXPECT_TRUE(pipe.drain().starts_with("kalip " KALIP_VERSION " · "));
  pipe.stop_reading();
  start_clearance(s);
  // Once the last number is read, the block's write waits for room.
  ASSERT_TRUE(s.wait_for([&] { return s.keys_unread() == 0; }, kLong));
  s.pump(300);
  s.signal(SIGTERM);
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << "SIGTERM did not end the run\n" << pty::dump(s);
  EXPECT_EQ(end->signal, SIGTERM) << end->describe();
  EXPECT_TRUE(restored(s));
  // Ended by the signal, not by the record's patience running out.
  EXPECT_EQ(s.error_output(), "kalip: the record file '" + pipe.path +
                                  "' could not be written (Interrupted system call); 1 calculation "
                                  "not recorded\n");
}

TEST(Record, APipeThatTakesNothingForSecondsIsGivenUpAndToldWithStatus74) {
  Pipe pipe;
  Session s(recording(pipe.path));
  ASSERT_TRUE(reach_main_menu(s));
  pipe.drain();
  const std::size_t filled = pipe.stop_reading();
  start_clearance(s);
  // The result comes once the block is given up; the next one's block is
  // not tried again.
  ASSERT_TRUE(s.wait_text(11, "║ Kesme Boşluğu : ║ .06 ", 26, kLong)) << pty::dump(s);
  ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin() + 5, kWalk.begin() + 7)));
  start_clearance(s);
  ASSERT_TRUE(s.wait_text(11, "║ Kesme Boşluğu : ║ .06 ", 26, kLong)) << pty::dump(s);
  ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin() + 5, kWalk.begin() + 7)));
  auto end = leave(s);
  ASSERT_TRUE(end) << pty::dump(s);
  EXPECT_TRUE(end->exited && end->code == 74) << end->describe();
  EXPECT_TRUE(restored(s));
  EXPECT_EQ(s.error_output(), "kalip: the record file '" + pipe.path +
                                  "' could not be written (nothing could be written for 3 "
                                  "seconds); 2 calculations not recorded\n");
  EXPECT_EQ(pipe.drain().size(), filled) << "the program wrote into the pipe it gave up";
}

// A disk that fills up while the program runs: a tmpfs of two pages, one
// taken by another file, the record's own nearly full.
struct TinyDisk {
  std::string dir;
  bool mounted = false;
  explicit TinyDisk(const std::string& at) : dir(at) {
    ::mkdir(dir.c_str(), 0700);
    // Anyone but root skips the mount, and a mount that is refused is no error either: `mounted`
    // stays false and the test takes its other way.
    mounted = ::geteuid() == 0 && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k") == 0;
  }
  ~TinyDisk() {
    // MNT_DETACH takes the mount off the path even while something still uses it, so that the
    // folder around it can be removed.
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
  }
};

// However the run ends, a calculation that was not recorded makes its
// status 74, told after the terminal is given back; the program goes on
// after the failed write, and the file keeps no part of the block.
TEST(Record, AFullDiskIsToldAtTheEndWithStatus74) {
  struct Ending {
    const char* how;
    std::vector<Step> steps;  // from the main menu to the end
  };
  const std::vector<Step> to_prompt(kWalk.begin(), kWalk.begin() + 3);
  std::vector<Step> by_break = to_prompt, by_error = to_prompt;
  by_break.push_back({"12\x03", 11, "KESME MUKAVEMETİ (KG/MM²) :12*Break*"});
  by_error.push_back({"-36\r", 12, "SAÇ KALINLIĞI             :"});
  by_error.push_back({"2\r", 0, ""});
  const Ending endings[] = {
      {"the closing screen", {}},
      {"Ctrl+C at a prompt", by_break},
      {"a run-time error report", by_error},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.how);
    Scratch scratch;
    TinyDisk disk(scratch.path("disk"));
    if (!disk.mounted) GTEST_SKIP() << "mounting a tmpfs needs root";
    { std::ofstream(disk.dir + "/other") << "x"; }
    const std::string file = disk.dir + "/r.txt";
    // Room for the heading and not for a block.
    const std::string seed = std::string(3900, 'k') + "\n";
    { std::ofstream(file) << seed; }
    Session s(recording(file));
    ASSERT_TRUE(reach_main_menu(s));
    // The clearance and back.
    ASSERT_TRUE(walk(s, std::vector<Step>(kWalk.begin(), kWalk.begin() + 7)));
    std::optional<pty::Exit> end;
    if (e.steps.empty()) {
      end = leave(s);
    } else {
      for (const Step& step : e.steps) {
        s.send(step.keys);
        if (step.row == 0) continue;
        ASSERT_TRUE(s.wait_text(step.row, step.text, 26, kLong)) << pty::dump(s);
      }
      ASSERT_TRUE(s.wait_for([&] { return s.screen_text().find("Hit any key") != std::string::npos; },
                             kLong))
          << pty::dump(s);
      // Keys typed during the report's first moment are dropped: one
      // until it ends.
      for (int waited = 0; !end && waited < kLong; waited += 200) {
        s.send("x");
        end = s.wait_exit(200);
      }
    }
    ASSERT_TRUE(end) << pty::dump(s);
    EXPECT_TRUE(end->exited && end->code == 74) << end->describe();
    EXPECT_TRUE(restored(s));
    EXPECT_EQ(s.error_output(), "kalip: the record file '" + file +
                                    "' could not be written (No space left on device); 1 "
                                    "calculation not recorded\n");
    // What was there stays, the heading came, no part of the block.
    std::vector<std::string> want{seed.substr(0, seed.size() - 1)};
    const std::vector<std::string> all = with_version(kTextRecord);
    want.insert(want.end(), all.begin(), all.begin() + 3);
    expect_lines(masked_lines(contents(file), false), want);
  }
}

}  // namespace
}  // namespace kalip::e2e
