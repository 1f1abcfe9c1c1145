// Shared pieces of the end-to-end tests: starting the program, reaching its
// screens, and checking that it gave the terminal back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/pty/pty_session.h"

namespace kalip::e2e {

inline constexpr const char* kContinue = "DEVAM İÇİN BİR TUŞA BASINIZ";
inline constexpr const char* kMainTitle = "║     KALIP  HESAPLARI    ║";
inline constexpr const char* kSelection = "S E Ç İ M İ N İ Z  [ ]";
// Generous: the machine may be busy with other builds and tests.
inline constexpr int kLong = 15000;

inline const pty::Rgb kDarkBlue{0, 0, 0x55};
inline const pty::Rgb kLightBlue{0x55, 0x55, 0xFF};
inline const pty::Rgb kLightGrey{0xAA, 0xAA, 0xAA};

// KALIP_WRAPPER names a program (with its arguments, split at blanks) that
// the binary runs under, such as a memory checker.
inline std::vector<std::string> wrapper_from_environment() {
  std::vector<std::string> words;
  const char* w = std::getenv("KALIP_WRAPPER");
  std::string word;
  for (const char* p = w ? w : ""; ; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

inline pty::Options options(int rows = 25, int cols = 80) {
  pty::Options o;
  // KALIP_BINARY in the environment: another build of the program, such as
  // the one a package installed.
  const char* binary = std::getenv("KALIP_BINARY");
  o.binary = binary && *binary ? binary : KALIP_BINARY;
  o.wrapper = wrapper_from_environment();
  o.rows = rows;
  o.cols = cols;
  return o;
}

inline bool at_opening(pty::Session& s) { return s.wait_text(20, kContinue, 25, kLong); }
inline bool at_main_menu(pty::Session& s) {
  return s.wait_text(5, kMainTitle, 26, kLong) && s.wait_text(21, kSelection, 26, kLong);
}

// From the start to the main menu.
inline ::testing::AssertionResult reach_main_menu(pty::Session& s, const std::string& key = "x") {
  if (!at_opening(s)) return ::testing::AssertionFailure() << "no opening screen\n" << pty::dump(s);
  s.send(key);
  if (!at_main_menu(s)) return ::testing::AssertionFailure() << "no main menu\n" << pty::dump(s);
  return ::testing::AssertionSuccess();
}

inline constexpr const char* kCuttingTitle = "║    KESME KALIPLARI     ║";
inline constexpr const char* kClearanceItem = "║ 1 ║ 3mm'ye Kadar Saçlar için  ║";
inline constexpr const char* kShearPrompt = "KESME MUKAVEMETİ (KG/MM²) :";
inline constexpr const char* kThicknessPrompt = "SAÇ KALINLIĞI             :";
inline constexpr const char* kClearanceLabel = "║ Kesme Boşluğu : ║";

// The main menu, 1 (cutting), 1 (clearance), 1 (up to 3 mm): the first
// prompt of the clearance input screen, waiting for typed text.
inline ::testing::AssertionResult reach_clearance_input(pty::Session& s) {
  auto r = reach_main_menu(s);
  if (!r) return r;
  s.send("1");
  if (!s.wait_text(6, kCuttingTitle, 26, kLong))
    return ::testing::AssertionFailure() << "no cutting menu\n" << pty::dump(s);
  s.send("1");
  if (!s.wait_text(12, kClearanceItem, 26, kLong))
    return ::testing::AssertionFailure() << "no clearance menu\n" << pty::dump(s);
  s.send("1");
  if (!s.wait_text(11, kShearPrompt, 26, kLong) || !s.wait_for([&] { return s.cursor_visible(); }, kLong))
    return ::testing::AssertionFailure() << "no clearance prompt\n" << pty::dump(s);
  return ::testing::AssertionSuccess();
}

// Through the clearance calculation with 36 and 2: the result waits.
inline ::testing::AssertionResult reach_clearance_result(pty::Session& s) {
  auto r = reach_clearance_input(s);
  if (!r) return r;
  s.send("36\r");
  if (!s.wait_text(12, kThicknessPrompt, 26, kLong))
    return ::testing::AssertionFailure() << "no second prompt\n" << pty::dump(s);
  s.send("2\r");
  if (!s.wait_text(11, kClearanceLabel, 26, kLong))
    return ::testing::AssertionFailure() << "no result\n" << pty::dump(s);
  return ::testing::AssertionSuccess();
}

// From the main menu through the closing screen to the end, with status 0.
inline ::testing::AssertionResult quit(pty::Session& s) {
  s.send("6");
  if (!s.wait_text(10, "═══", 1, kLong)) return ::testing::AssertionFailure() << pty::dump(s);
  s.send("q");
  auto e = s.wait_exit(kLong);
  if (!e) return ::testing::AssertionFailure() << "did not end\n" << pty::dump(s);
  if (!e->exited || e->code != 0) return ::testing::AssertionFailure() << e->describe();
  return ::testing::AssertionSuccess();
}

// The terminal is as it was before the program started.
inline ::testing::AssertionResult restored(const pty::Session& s) {
  std::string why;
  if (!pty::Session::same_modes(s.modes(), s.initial_modes())) why += " termios differs;";
  if (!s.cursor_visible()) why += " cursor hidden;";
  if (s.alt_screen()) why += " still on the alternate screen;";
  if (!s.autowrap()) why += " autowrap off;";
  if (!s.default_pen()) why += " colours not reset;";
  if (!s.keyboard_stack().empty()) why += " keyboard protocol still pushed;";
  if (why.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "terminal not restored:" << why;
}

}  // namespace kalip::e2e
