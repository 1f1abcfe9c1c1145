// The start-up negotiation of the keyboard protocol that reports every key,
// with terminals that know it, that do not, and that answer nothing.
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::protocol_key;
using pty::Session;

constexpr unsigned kLeftShift = 57441;
constexpr int kShiftMod = 2;  // the modifier field: 1 + shift
constexpr int kRelease = 3;

pty::Options answering() {
  pty::Options o = options();
  o.replies = pty::Replies::KeyboardProtocol;
  return o;
}

// What such a terminal sends for typed text: a press report per key.
std::string typed(std::string_view text) {
  std::string out;
  for (char c : text) out += protocol_key(static_cast<unsigned char>(c));
  return out;
}

std::string shift_alone() {
  return protocol_key(kLeftShift, kShiftMod) + protocol_key(kLeftShift, 1, kRelease);
}

::testing::AssertionResult pushed(Session& s) {
  if (s.wait_for([&] { return s.keyboard_stack() == std::vector<int>{27}; }, kLong))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pushes " << s.keyboard_pushes() << ", stack size "
                                       << s.keyboard_stack().size();
}

TEST(KeyboardProtocol, ATerminalThatKnowsItGetsTheFlagsPushedAndPoppedAtTheEnd) {
  Session s(answering());
  ASSERT_TRUE(at_opening(s));
  ASSERT_TRUE(pushed(s));
  EXPECT_GE(s.keyboard_queries(), 1);
  EXPECT_GE(s.attribute_queries(), 1);
  s.send(typed("x"));
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  s.send(typed("6"));
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(5).find(kMainTitle) == std::string::npos; }, kLong));
  s.send(typed("q"));
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0) << end->describe();
  EXPECT_EQ(s.keyboard_pops(), 1);
  EXPECT_TRUE(restored(s));
}

TEST(KeyboardProtocol, ShiftAloneEndsTheResultWaitAndPutsNothingInTheQueue) {
  Session s(answering());
  ASSERT_TRUE(at_opening(s));
  ASSERT_TRUE(pushed(s));
  s.send(typed("x"));
  ASSERT_TRUE(at_main_menu(s));
  s.send(typed("1"));
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong));
  s.send(typed("1"));
  ASSERT_TRUE(s.wait_text(12, kClearanceItem, 26, kLong));
  s.send(typed("1"));
  ASSERT_TRUE(s.wait_text(11, kShearPrompt, 26, kLong));
  // Shift pressed and let go at the prompt types nothing: the value read is
  // exactly the digits.
  s.send(shift_alone());
  s.send(typed("36\r"));
  ASSERT_TRUE(s.wait_text(12, kThicknessPrompt, 26, kLong)) << pty::dump(s);
  s.send(shift_alone() + typed("2\r"));
  ASSERT_TRUE(s.wait_text(11, " .06 ", 45, kLong)) << pty::dump(s);

  // The wait is ten seconds; Shift ends it at once.
  auto pressed = std::chrono::steady_clock::now();
  s.send(protocol_key(kLeftShift, kShiftMod));
  ASSERT_TRUE(s.wait_text(12, kClearanceItem, 26, kLong)) << pty::dump(s);
  auto waited = std::chrono::steady_clock::now() - pressed;
  EXPECT_LT(waited, std::chrono::seconds(5));
  s.send(protocol_key(kLeftShift, 1, kRelease));

  // A key let go is no key: the menu still waits.
  s.send(protocol_key('1', 1, kRelease));
  ASSERT_TRUE(s.wait_quiet(300, kLong));
  EXPECT_EQ(s.text_at(12, 26, 33), kClearanceItem);
  EXPECT_EQ(s.row_text(11).find(kShearPrompt), std::string::npos);
  s.send(typed("3"));
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong)) << pty::dump(s);
}

TEST(KeyboardProtocol, StoppingPopsTheFlagsAndContinuingPushesThemAgain) {
  Session s(answering());
  ASSERT_TRUE(at_opening(s));
  ASSERT_TRUE(pushed(s));
  s.send(typed("x"));
  ASSERT_TRUE(at_main_menu(s));
  s.signal(SIGTSTP);
  ASSERT_TRUE(s.wait_stopped(kLong));
  s.pump(50);
  EXPECT_TRUE(s.keyboard_stack().empty());
  EXPECT_TRUE(restored(s));
  s.signal(SIGCONT);
  ASSERT_TRUE(s.wait_continued(kLong));
  ASSERT_TRUE(pushed(s));
  ASSERT_TRUE(at_main_menu(s));
  s.send(typed("1"));
  ASSERT_TRUE(s.wait_text(6, kCuttingTitle, 26, kLong)) << pty::dump(s);
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  EXPECT_TRUE(restored(s));
}

struct Plain {
  const char* name;
  pty::Replies replies;
};

class WithoutTheProtocol : public ::testing::TestWithParam<Plain> {};

TEST_P(WithoutTheProtocol, NothingIsPushedAndPlainKeysWork) {
  pty::Options o = options();
  o.replies = GetParam().replies;
  Session s(o);
  // A terminal that answers nothing costs a short wait at the start only.
  ASSERT_TRUE(at_opening(s));
  EXPECT_GE(s.keyboard_queries(), 1);
  ASSERT_TRUE(reach_main_menu(s));
  s.send("6");
  ASSERT_TRUE(s.wait_for([&] { return s.row_text(5).find(kMainTitle) == std::string::npos; }, kLong));
  s.send("q");
  auto end = s.wait_exit(kLong);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 0) << end->describe();
  EXPECT_EQ(s.keyboard_pushes(), 0);
  EXPECT_EQ(s.keyboard_pops(), 0);
  EXPECT_TRUE(restored(s));
}

INSTANTIATE_TEST_SUITE_P(Terminals, WithoutTheProtocol,
                         ::testing::Values(Plain{"AnswersDeviceAttributesOnly", pty::Replies::Terminal},
                                           Plain{"AnswersNothing", pty::Replies::None}),
                         [](const ::testing::TestParamInfo<Plain>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(KeyboardProtocol, AKeyTypedWhileTheProgramWaitsForTheAnswersIsKept) {
  pty::Options o = options();
  o.replies = pty::Replies::None;  // the program waits for its answer a while
  Session s(o);
  ASSERT_TRUE(s.wait_for([&] { return s.attribute_queries() >= 1; }, kLong));
  s.send("x");
  // The key ends the opening screen after its first step.
  ASSERT_TRUE(at_main_menu(s)) << pty::dump(s);
  s.signal(SIGTERM);
  ASSERT_TRUE(s.wait_exit(kLong));
  EXPECT_TRUE(restored(s));
}

}  // namespace
}  // namespace kalip::e2e
