// The terminal going away, floods of input, storms of resizes and a slow
// terminal: the program neither crashes, hangs, spins nor loses output.
#include <signal.h>
#include <unistd.h>

#include <random>
#include <string>

#include "terminal/decoder/key_decoder.h"
#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// Every cell shows a glyph: no control code reached the screen as a cell.
bool only_glyphs(const Session& s) {
  for (int r = 1; r <= s.rows(); ++r)
    for (int c = 1; c <= s.cols(); ++c) {
      char32_t g = s.cell(r, c).glyph;
      if (g != 0 && (g < 0x20 || (g >= 0x7F && g <= 0x9F))) return false;
    }
  return true;
}

// How SIGHUP stands when the program starts. Blocked, it is let through;
// ignored, none reaches the program, which sees the end of input.
enum class Hangup { Default, Blocked, Ignored };

struct GoneCase {
  const char* name;
  bool marquee;  // the terminal goes while the banner is being drawn
  Hangup hangup;
};

class TerminalGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(TerminalGone, EndsAtOnceWithoutSpinning) {
  pty::Options o = options();
  if (GetParam().hangup == Hangup::Blocked) o.blocked_signals = {SIGHUP};
  if (GetParam().hangup == Hangup::Ignored) o.ignored_signals = {SIGHUP};
  Session s(o);
  if (GetParam().marquee)
    ASSERT_TRUE(at_opening(s));
  else
    ASSERT_TRUE(reach_main_menu(s));
  double cpu_before = s.cpu_seconds();
  s.close_terminal();
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end) << "still running after the terminal closed";
  if (GetParam().hangup == Hangup::Ignored) {
    EXPECT_TRUE(end->exited) << end->describe();
    EXPECT_EQ(end->code, 1) << end->describe();
  } else {
    // A hang-up ends it as SIGHUP does, whichever it noticed first.
    EXPECT_EQ(end->signal, SIGHUP) << end->describe();
  }
  EXPECT_EQ(s.error_output(), "");
  // A loop on a dead terminal would burn a second of CPU time per second.
  EXPECT_LT(end->cpu_seconds - cpu_before, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalGone,
                         ::testing::Values(GoneCase{"HangupAtMenu", false, Hangup::Default},
                                           GoneCase{"HangupDuringMarquee", true, Hangup::Default},
                                           GoneCase{"BlockedHangupAtMenu", false, Hangup::Blocked},
                                           GoneCase{"EndOfInputAtMenu", false, Hangup::Ignored},
                                           GoneCase{"EndOfInputDuringMarquee", true, Hangup::Ignored}),
                         [](const ::testing::TestParamInfo<GoneCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

struct FloodCase {
  const char* name;
  bool at_prompt;
  unsigned seed;
};

class PasteFlood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(PasteFlood, SurvivesAMegabyteOfRandomBytes) {
  // When the flood ends the program, the bytes still on their way reach a
  // terminal it has handed back, whose Ctrl+C, Ctrl+\ and Ctrl+Z are
  // signals again: they must not end or stop it on its way out. That
  // terminal starts with echo off, so what the screen shows at the end is
  // what the program left there, not the line discipline's echo of the
  // rest of the flood.
  pty::Options o = options();
  o.echo = false;
  Session s(o);
  if (GetParam().at_prompt)
    ASSERT_TRUE(reach_clearance_input(s));
  else
    ASSERT_TRUE(reach_main_menu(s));
  std::mt19937 rng(GetParam().seed);
  std::string flood(1 << 20, '\0');
  for (char& c : flood) c = static_cast<char>(rng() & 0xFF);
  s.send(flood, 120000);
  // What the flood leaves cut short (a sequence, a string) is resolved
  // once the decoder stops waiting for its end, and may end the program.
  const int settle_ms = static_cast<int>(KeyDecoder::kSequenceTimeoutUs / 1000) + 1000;
  ASSERT_TRUE(s.wait_for([&] { return !s.running() || s.wait_quiet(settle_ms, settle_ms * 2); },
                         60000));

  if (s.running()) {
    // Still alive: it answers a change of size with a full redraw.
    std::size_t bytes = s.bytes_written();
    s.resize(25, 81);
    s.resize(25, 80);
    ASSERT_TRUE(s.wait_for([&] { return s.bytes_written() > bytes + 200; }, kLong))
        << "no redraw after the flood\n" << pty::dump(s);
    ASSERT_TRUE(s.wait_quiet(300, kLong));
    EXPECT_TRUE(only_glyphs(s)) << pty::dump(s);
    EXPECT_TRUE(s.alt_screen());
    if (s.screen_text().find("Hit any key to return to system") != std::string::npos) {
      // A break or an error on the way: a fresh key ends it.
      s.send("x");
      auto end = s.wait_exit(kLong);
      ASSERT_TRUE(end) << pty::dump(s);
      EXPECT_TRUE(end->exited && (end->code == 1 || end->code == 130)) << end->describe();
    } else {
      s.signal(SIGTERM);
      auto end = s.wait_exit(kLong);
      ASSERT_TRUE(end);
      EXPECT_EQ(end->signal, SIGTERM) << end->describe();
    }
  } else {
    // Ended through one of its own ways out: the closing screen (0), the
    // error report (1) or a break in the line input (130).
    auto end = s.wait_exit(kLong);
    ASSERT_TRUE(end);
    ASSERT_TRUE(end->exited) << end->describe();
    EXPECT_TRUE(end->code == 0 || end->code == 1 || end->code == 130) << end->describe();
    EXPECT_TRUE(only_glyphs(s)) << pty::dump(s);
  }
  EXPECT_TRUE(restored(s));
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteFlood,
                         ::testing::Values(FloodCase{"AtMenu", false, 1}, FloodCase{"AtMenuAgain", false, 7},
                                           FloodCase{"AtPrompt", true, 2},
                                           FloodCase{"AtPromptAgain", true, 11}),
                         [](const ::testing::TestParamInfo<FloodCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(PasteFlood, PrintableTextAtThePromptIsShownAsGlyphsOnly) {
  // Every byte from 1 to 255 but Enter and the breaks: the line input keeps
  // what fits and refuses the rest; nothing reaches the terminal raw.
  Session s(options());
  ASSERT_TRUE(reach_clearance_input(s));
  std::string all;
  for (int round = 0; round < 4; ++round)
    for (int c = 1; c < 256; ++c)
      if (c != '\r' && c != 3 && c != 0x1B) all += static_cast<char>(c);
  ASSERT_TRUE(s.send(all));
  ASSERT_TRUE(s.wait_quiet(300, kLong));
  EXPECT_TRUE(s.running());
  EXPECT_TRUE(only_glyphs(s)) << pty::dump(s);
  EXPECT_TRUE(s.alt_screen());
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  EXPECT_TRUE(restored(s));
}

// Keys typed ahead beyond the program's key queue (1,024 keys) wait in the
// terminal until the queue has room: none is lost, and the memory the
// program takes does not grow with the paste (measured from the second
// prompt on, once the first paste has grown what grows once). Under
// AddressSanitizer freed memory is kept a while, so the peak grows with
// what the run frees and says nothing of what it holds: there the second
// paste is as short as the first, which already takes the queue through
// the same refills.
TEST(PasteBeyondTheQueue, LosesNoKeyAndKeepsItsMemory) {
#ifndef __SANITIZE_ADDRESS__
  constexpr std::size_t kSecondPaste = 200000;
#else
  constexpr std::size_t kSecondPaste = 2500;
#endif
  Session s(options());
  ASSERT_TRUE(reach_clearance_input(s));
  ASSERT_TRUE(s.send(std::string(2500, '\b') + "36\r", 120000));
  ASSERT_TRUE(s.wait_text(12, kThicknessPrompt, 26, 60000)) << pty::dump(s);
  EXPECT_EQ(s.text_at(11, 26 + 27, 4), "36  ") << pty::dump(s);
  const long rss_before = s.peak_rss_kb();
  ASSERT_TRUE(s.send(std::string(kSecondPaste, '\b') + "2\r", 120000));
  ASSERT_TRUE(s.wait_text(11, " .06 ", 45, 60000)) << pty::dump(s);
  // A held key takes a few bytes: 200,000 of them would be 600 kB more.
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(s.peak_rss_kb() - rss_before, 256) << "kB more at the peak";
#else
  (void)rss_before;
#endif
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  EXPECT_TRUE(restored(s));
}

TEST(ResizeStorm, HundredsOfSizesEndWithTheWholeScreenRight) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(s.wait_quiet(200, kLong));
  std::string menu = s.screen_text();
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    int rows = 1 + static_cast<int>(rng() % 100);
    int cols = 1 + static_cast<int>(rng() % 300);
    if (i % 50 == 0) rows = cols = 1;
    s.resize(rows, cols);
    s.pump(0);
  }
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for([&] { return s.screen_text() == menu; }, kLong))
      << "expected:\n" << menu << "got:\n" << pty::dump(s);
  ASSERT_TRUE(s.running());
  s.send("6");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(5).find(kMainTitle) == std::string::npos; }, kLong));
  s.send("x");
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0) << end->describe();
  EXPECT_TRUE(restored(s));
}

TEST(ResizeStorm, ATooSmallTerminalAndBackRedrawsTheResult) {
  Session s(options());
  ASSERT_TRUE(reach_clearance_result(s));
  ASSERT_TRUE(s.wait_text(11, " .06 ", 45, kLong));
  std::string shown = s.screen_text();
  s.resize(10, 40);
  ASSERT_TRUE(s.wait_quiet(100, kLong));
  EXPECT_NE(s.screen_text().find_first_not_of(" \n"), std::string::npos) << "a small terminal shows a notice";
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for([&] { return s.screen_text() == shown; }, kLong)) << pty::dump(s);
}

TEST(SlowTerminal, ASlowReaderLosesNothing) {
  std::string fast_menu;
  {
    Session s(options());
    ASSERT_TRUE(reach_main_menu(s));
    ASSERT_TRUE(s.wait_quiet(200, kLong));
    for (int r = 4; r <= 25; ++r) fast_menu += s.row_text(r) + "\n";
  }
  pty::Options o = options();
  o.read_chunk = 7;
  o.read_pause_us = 100;
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  // Full redraws while nothing is read: the terminal's buffer fills, the
  // program's writes come back short or refused, and it has to go on where
  // they stopped once this slow reader takes the bytes.
  for (int i = 0; i < 80; ++i) {
    s.resize(25, i % 2 ? 81 : 80);
    ::usleep(2000);
  }
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for([&] {
    std::string now;
    for (int r = 4; r <= 25; ++r) now += s.row_text(r) + "\n";
    return now == fast_menu;
  }, 120000)) << pty::dump(s);
  ASSERT_TRUE(s.wait_quiet(300, 120000));
  std::string slow_menu;
  for (int r = 4; r <= 25; ++r) slow_menu += s.row_text(r) + "\n";
  EXPECT_EQ(slow_menu, fast_menu);
  s.send("6");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(5).find(kMainTitle) == std::string::npos; }, 60000));
  s.send("x");
  auto end = s.wait_exit(60000);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0) << end->describe();
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
