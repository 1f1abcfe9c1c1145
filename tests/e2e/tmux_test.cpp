// The program inside a real terminal multiplexer, which parses its output
// with its own emulator and answers its queries in its own way.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

// Returns what the shell command prints to standard output. A command that fails to start gives
// the same empty string as one that prints nothing, and the exit status is dropped, so callers
// judge by the text alone.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// Keeps blank lines, so indexes stay equal to screen rows. "a\n" gives one line, "a\nb" two and an
// empty text none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

class Tmux : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves socket_ empty; TearDown still runs after a skip and then has no server
    // to stop.
    if (::access("/usr/bin/tmux", X_OK) != 0 && run("command -v tmux").empty())
      GTEST_SKIP() << "tmux is not installed";
    socket_ = "kalip-test-" + std::to_string(::getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) run(tmux("kill-server") + " 2>/dev/null");
  }

  std::string tmux(const std::string& args) const {
    // The separate socket and empty configuration keep the test away from a user's own tmux server
    // and settings. The UTF-8 locale is needed for the box characters.
    return "LANG=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args;
  }
  std::string capture(bool escapes = false) const {
    return run(tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t k"));
  }
  std::string row(int r) const {
    std::vector<std::string> l = lines(capture());
    // Rows count from 1; one beyond the captured lines reads as empty.
    return r >= 1 && r <= static_cast<int>(l.size()) ? l[static_cast<std::size_t>(r - 1)] : "";
  }
  template <class Pred>
  bool eventually(Pred pred, int timeout_ms = kLong) const {
    // The condition is tested before the time limit, so it runs at least once, even with a timeout
    // of 0.
    auto start = std::chrono::steady_clock::now();
    while (!pred()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeout_ms)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Row `r` holds `text` from column `col` on (columns count characters).
  bool row_has(int r, const std::string& text, int col) const {
    std::string line = row(r);
    std::size_t at = line.find(text);
    if (at == std::string::npos) return false;
    std::string before = line.substr(0, at);
    int chars = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "║" adds 1 and
    // not 3. Text at column 26 needs 25 characters before it.
    for (unsigned char c : before) chars += (c & 0xC0) != 0x80;
    return chars == col - 1;
  }

  std::string socket_;
};

TEST_F(Tmux, TheMainMenuIsDrawnAndTheProgramEndsCleanly) {
  // The exit status goes to a file: tmux's own record of a dead pane's
  // status can lag far behind on a busy machine.
  const std::string status_file = "/tmp/" + socket_ + ".status";
  ::unlink(status_file.c_str());
  // The backslash keeps the outer shell from expanding $? inside the double quotes; the shell in
  // the pane expands it after the program has ended.
  run(tmux("new-session -d -x 80 -y 25 -s k \"" + std::string(KALIP_BINARY) + "; echo \\$? > " +
           status_file + "\""));
  ASSERT_TRUE(eventually([&] { return row_has(20, kContinue, 25); })) << capture();
  run(tmux("send-keys -t k x"));
  ASSERT_TRUE(eventually([&] { return row_has(5, kMainTitle, 26); })) << capture();
  EXPECT_TRUE(row_has(4, "╔═════════════════════════╗", 26)) << capture();
  EXPECT_TRUE(row_has(8, "║ 1 ║ KESME KALIPLARI     ║", 26)) << capture();
  EXPECT_TRUE(row_has(18, "║ 6 ║ Ç I K I Ş           ║", 26)) << capture();
  EXPECT_TRUE(row_has(19, "╚═══╩═════════════════════╝", 26)) << capture();
  EXPECT_TRUE(row_has(21, kSelection, 26)) << capture();
  std::string coloured = capture(true);
  // The same blue may be reported as a palette index or as direct RGB, so either form is accepted.
  EXPECT_TRUE(coloured.find("48;5;17m") != std::string::npos ||
              coloured.find("48;2;0;0;85m") != std::string::npos)
      << "no dark blue background";

  run(tmux("send-keys -t k 6"));
  ASSERT_TRUE(eventually([&] { return !row_has(5, kMainTitle, 26); })) << capture();
  run(tmux("send-keys -t k q"));
  std::string status;
  ASSERT_TRUE(eventually([&] {
    status = run("cat " + status_file + " 2>/dev/null");
    // The file can be absent, or created but still empty, before echo writes to it; both read as
    // empty and the wait goes on.
    return !status.empty();
  })) << capture();
  EXPECT_EQ(status, "0\n");
  ::unlink(status_file.c_str());
}

}  // namespace
}  // namespace kalip::e2e
