// Figures of the whole program in a pseudo-terminal: bytes per frame, CPU
// time while it waits, memory, and how fast a key shows on the screen.
// Prints them; never fails on them.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef KALIP_BENCH_PTY

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/pty/pty_session.h"

namespace {

using kalip::pty::Session;
using Clock = std::chrono::steady_clock;

constexpr int kTimeout = 20000;

const char* const kMainTitle = "║     KALIP  HESAPLARI    ║";

void idle(Session& s, int ms) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) s.pump(50);
}

// The column where the opening message begins on the marquee row, or 0.
int message_column(const Session& s) {
  std::string row = s.row_text(12);
  std::size_t at = row.find("SORKAVA");
  if (at == std::string::npos) return 0;
  int col = 1;
  // Counts the bytes that begin a UTF-8 character, as continuation bytes have the form 10xxxxxx.
  // Two ║ before the message take six bytes but give column 3.
  for (std::size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
  return col;
}

bool fail(const char* what, const Session& s) {
  std::fprintf(stderr, "kalip_bench: %s\n%s", what, kalip::pty::dump(s).c_str());
  return false;
}

// From the main menu through the cutting and clearance menus to the first
// prompt of the clearance for sheets up to 3 mm.
bool to_clearance_prompt(Session& s) {
  // Each key waits for the screen that the one before it opens, so none is typed ahead into the
  // wrong menu.
  s.send("1");
  if (!s.wait_text(6, "║    KESME KALIPLARI     ║", 26, kTimeout)) return false;
  s.send("1");
  if (!s.wait_text(12, "║ 1 ║", 26, kTimeout)) return false;
  s.send("1");
  return s.wait_text(11, "KESME", 26, kTimeout);
}

kalip::pty::Options options(const std::string& binary) {
  kalip::pty::Options o;
  o.binary = binary;
  return o;
}

bool frames_and_cpu(const std::string& binary) {
  Session s(options(binary));
  if (!s.wait_text(20, "DEVAM", 25, kTimeout)) return fail("no opening screen", s);

  // One marquee step: bytes over a run of steps while the message crosses.
  if (!s.wait_for([&] { int c = message_column(s); return c > 0 && c <= 75; }, kTimeout))
    return fail("the marquee does not move", s);
  // The message moves to the left, so the drop in its column is the number of steps: from 75 to 35
  // makes 40. Without a drop nothing is printed, which also keeps zero out of the divisions.
  int col0 = message_column(s);
  std::size_t bytes0 = s.bytes_written();
  auto t0 = Clock::now();
  s.wait_for([&] { int c = message_column(s); return c > 0 && c <= col0 - 40; }, kTimeout);
  int steps = col0 - message_column(s);
  double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  if (steps > 0) {
    std::printf("marquee step: %.1f bytes, %.1f ms\n",
                static_cast<double>(s.bytes_written() - bytes0) / steps, 1000 * secs / steps);
  }

  double cpu = s.cpu_seconds();
  idle(s, 5000);
  std::printf("CPU while the marquee runs 5 s: %.3f s\n", s.cpu_seconds() - cpu);

  // Read before the key goes out, so that the whole frame counts. The title can match while later
  // rows are still coming, hence the quiet time before the second reading.
  std::size_t before = s.bytes_written();
  s.send("x");
  if (!s.wait_text(5, kMainTitle, 26, kTimeout)) return fail("no main menu", s);
  s.wait_quiet(300, kTimeout);
  std::printf("first main-menu frame: %zu bytes\n", s.bytes_written() - before);

  cpu = s.cpu_seconds();
  before = s.bytes_written();
  idle(s, 5000);
  std::printf("CPU while the main menu waits 5 s: %.3f s (%zu bytes written)\n",
              s.cpu_seconds() - cpu, s.bytes_written() - before);

  before = s.bytes_written();
  // One column wider and back: the size ends as it began, and the figure holds the bytes of both
  // changes.
  s.resize(25, 81);
  s.resize(25, 80);
  s.wait_quiet(300, kTimeout);
  std::printf("main menu redrawn after a resize: %zu bytes\n", s.bytes_written() - before);

  // A clearance result and its ten-second wait.
  if (!to_clearance_prompt(s)) return fail("no prompt", s);
  s.send("36\r");
  s.wait_text(12, "SAÇ", 26, kTimeout);
  s.send("2\r");
  if (!s.wait_text(11, "║ Kesme Boşluğu : ║", 26, kTimeout)) return fail("no result", s);
  s.wait_quiet(200, kTimeout);
  // These 5 s lie inside the ten-second wait, and no key is sent that would end it early.
  cpu = s.cpu_seconds();
  idle(s, 5000);
  std::printf("CPU during 5 s of a result wait: %.3f s\n", s.cpu_seconds() - cpu);
  // Read while the program still runs, since VmHWM goes away with the process.
  std::printf("peak resident memory (VmHWM): %ld kB\n", s.peak_rss_kb());
  s.signal(SIGTERM);
  s.wait_exit(kTimeout);
  return true;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rounds to the nearest rank: 4000 samples give index 2000 for the median, 3959 for p99 and 3999
  // for the maximum. The empty case has returned above, so size() - 1 cannot wrap.
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

bool key_latency(const std::string& binary, int keys) {
  Session s(options(binary));
  if (!s.wait_text(20, "DEVAM", 25, kTimeout)) return fail("no opening screen", s);
  s.send("x");
  if (!s.wait_text(5, kMainTitle, 26, kTimeout)) return fail("no main menu", s);
  if (!to_clearance_prompt(s)) return fail("no prompt", s);
  s.wait_quiet(200, kTimeout);

  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    // Taking the digit out again keeps the field from filling up, so that a long run can go on
    // showing each key.
    const char* key = i % 2 == 0 ? "7" : "\x7f";  // a digit, then Backspace
    std::size_t before = s.bytes_written();
    auto t0 = Clock::now();
    s.send(key);
    // The clock stops at the first new output, not at the end of the frame.
    if (!s.wait_for([&] { return s.bytes_written() > before; }, kTimeout)) return fail("a key showed nothing", s);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    // Lets the rest of this frame arrive outside the timing; late bytes would otherwise pass for
    // the answer to the next key.
    s.wait_quiet(2, kTimeout);
  }
  std::printf("key to frame in the line editor (%d keys): median %.0f us, p99 %.0f us, max %.0f us\n",
              keys, percentile(us, 0.5), percentile(us, 0.99), percentile(us, 1.0));
  s.signal(SIGTERM);
  s.wait_exit(kTimeout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary = argc > 1 ? argv[1] : KALIP_BINARY;
  int keys = argc > 2 ? std::atoi(argv[2]) : 4000;
  std::printf("kalip in an 80 x 25 pseudo-terminal (%s)\n", binary.c_str());
  // Each part starts its own session, and a failed first part does not stop the second.
  frames_and_cpu(binary);
  key_latency(binary, keys);
  return 0;
}

#else

int main() {
  std::puts("kalip_bench needs the pty harness: configure with -DKALIP_TESTS=ON -DKALIP_BENCH=ON");
  return 0;
}

#endif
