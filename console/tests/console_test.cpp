#include "console/console.h"

#include <gtest/gtest.h>

#include "terminal/testing/fake_terminal.h"

namespace kalip {
namespace {

using testing::FakeClock;
using testing::FakeTerminal;

class ConsoleTest : public ::testing::Test {
 protected:
  FakeClock clock;
  FakeTerminal term{clock};
  Console console{term, clock};
  std::int64_t t0() const { return clock.now; }
};

TEST_F(ConsoleTest, TickArithmetic) {
  EXPECT_EQ(Console::wait_ticks(10), 182);
  EXPECT_EQ(Console::wait_ticks(20), 364);
  // 182 ticks of 54.925 ms, counted from the first tick after the call.
  for (std::int64_t start : {0LL, 1LL, 54'925LL, 54'926LL, 123'456'789LL}) {
    std::int64_t d = Console::wait_deadline(start, 10) - start;
    EXPECT_GT(d, 182 * 54'925);
    EXPECT_LE(d, 183 * 54'926);
  }
}

TEST_F(ConsoleTest, TimedWaitRunsItsFullTimeWithoutKeys) {
  std::int64_t start = t0();
  console.timed_wait(10);
  std::int64_t waited = clock.now - start;
  EXPECT_GE(waited, 9'996'000);
  EXPECT_LT(waited, 10'060'000);
  start = clock.now;
  console.timed_wait(20);
  EXPECT_GE(clock.now - start, 19'992'000);
  EXPECT_LT(clock.now - start, 20'060'000);
}

TEST_F(ConsoleTest, NewKeyEndsTheWaitAndStaysQueued) {
  term.keys("2", t0() + 1'500'000);
  console.timed_wait(10);
  EXPECT_EQ(clock.now, 2'500'000);
  ASSERT_EQ(console.queue().size(), 1u);
  EXPECT_EQ(console.single_key_read(), "2");
}

TEST_F(ConsoleTest, KeyPendingBeforeTheWaitDoesNotEndIt) {
  term.keys("1");  // typed while the result was being computed
  std::int64_t start = t0();
  console.timed_wait(10);
  EXPECT_GE(clock.now - start, 9'996'000);
  EXPECT_EQ(console.single_key_read(), "1");
}

// A terminal whose user presses a key as soon as a frame shows.
class QuickUser : public Terminal {
 public:
  explicit QuickUser(FakeTerminal& inner) : inner_(inner) {}
  void present(const Screen& screen) override {
    inner_.present(screen);
    inner_.key_down();  // arrives with the next look at the input
  }
  void beep() override { inner_.beep(); }
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override {
    return inner_.wait_input(deadline_us, out);
  }

 private:
  FakeTerminal& inner_;
};

TEST_F(ConsoleTest, AKeyPressedOnceTheWaitsScreenShowsEndsIt) {
  QuickUser user(term);
  Console quick(user, clock);
  const std::int64_t start = t0();
  quick.timed_wait(10);
  EXPECT_LT(clock.now - start, 100'000);
}

TEST_F(ConsoleTest, ModifierKeyDownEndsTheWaitAndLeavesNothing) {
  term.key_down(t0() + 300'000);
  console.timed_wait(10);
  EXPECT_EQ(clock.now, 1'300'000);
  EXPECT_TRUE(console.queue().empty());
}

TEST_F(ConsoleTest, SingleKeyReadGivesCodeZeroForExtendedKeysOnce) {
  term.key(Key::ext(scan::kUp));
  term.keys("5");
  EXPECT_EQ(console.single_key_read(), std::string(1, '\0'));
  EXPECT_EQ(console.single_key_read(), "5");
  EXPECT_THROW(console.single_key_read(), testing::ScriptExhausted);
}

TEST_F(ConsoleTest, KeyPollNeverWaitsAndTakesTheKey) {
  EXPECT_EQ(console.key_poll(), "");
  EXPECT_EQ(clock.now, 1'000'000);
  term.key(Key::ext(scan::kF1));
  std::string f1 = console.key_poll();
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0], '\0');
  EXPECT_TRUE(console.queue().empty());
  term.key(Key::ext(scan::kCtrlBreak));
  EXPECT_EQ(console.key_poll(), "");  // taken out, gives nothing
  EXPECT_TRUE(console.queue().empty());
  term.key_down();
  EXPECT_EQ(console.key_poll(), "");
}

// Keys typed ahead beyond the queue's room are not lost: the terminal reads
// no more until the queue has room again (its own buffer holds the rest).
TEST_F(ConsoleTest, KeysBeyondAFullQueueWaitForRoomAndNoneIsLost) {
  const std::size_t n = KeyQueue::kCapacity + 500;
  for (std::size_t i = 0; i < n; ++i) term.key(Key::ch(static_cast<std::uint8_t>('0' + i % 10)));
  console.take_pending();
  EXPECT_EQ(console.queue().size(), KeyQueue::kCapacity);
  // A later key stays in the terminal until the ones before it are in.
  term.keys("z");
  console.take_pending();
  EXPECT_EQ(term.script_size(), 1u);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(console.read_key(), Key::ch(static_cast<std::uint8_t>('0' + i % 10))) << i;
    ASSERT_LE(console.queue().size(), KeyQueue::kCapacity);
  }
  EXPECT_EQ(console.read_key(), Key::ch('z'));
  EXPECT_EQ(term.beeps, 0);
}

// With the queue full, waits pass their time without taking more; a wait
// for a new key does not wait for one that could not enter.
TEST_F(ConsoleTest, WaitsWithAFullQueueTakeNothingMore) {
  for (std::size_t i = 0; i < KeyQueue::kCapacity + 1; ++i) term.keys("x");
  console.take_pending();
  const std::int64_t start = t0();
  term.keys("y", start + 100);
  console.pause_us(500'000);
  EXPECT_EQ(clock.now, start + 500'000);
  EXPECT_EQ(term.script_size(), 1u);
  console.wait_new_key();
  EXPECT_EQ(clock.now, start + 500'000);
}

// As after a run-time error report: what was typed ahead, also beyond the
// queue's room, is thrown away, and the next key typed ends the wait.
TEST_F(ConsoleTest, DroppingTypedAheadKeysDropsThoseWaitingForRoomToo) {
  for (std::size_t i = 0; i < KeyQueue::kCapacity + 300; ++i) term.keys("x");
  console.take_pending();
  console.drop_typed_ahead();
  const std::int64_t start = t0();
  term.keys("n", start + 2'000);
  console.wait_new_key();
  EXPECT_EQ(clock.now, start + 2'000);
  ASSERT_EQ(console.queue().size(), 1u);
  EXPECT_EQ(console.queue().pop(), Key::ch('n'));
}

TEST_F(ConsoleTest, PresentsBeforeEveryWait) {
  console.screen().print("A", false);
  term.keys("k", t0() + 10);
  console.read_key();
  EXPECT_EQ(term.shown.at(1, 1).code, 'A');
  console.screen().print("B", false);
  console.timed_wait(10);
  EXPECT_EQ(term.shown.at(1, 2).code, 'B');
}

TEST_F(ConsoleTest, WaitNewKeyIgnoresModifierKeysAlone) {
  term.key_down(t0() + 100);
  term.keys("q", t0() + 200);
  console.wait_new_key();
  EXPECT_EQ(clock.now, 1'000'200);
  EXPECT_EQ(console.queue().size(), 1u);
}

// A terminal that could not show the screen for a while during the first
// wait that blocks: the clock runs on, the wait says how long it stood still.
class PausingTerminal : public Terminal {
 public:
  PausingTerminal(FakeTerminal& inner, FakeClock& clock, std::int64_t pause_us)
      : inner_(inner), clock_(clock), pause_us_(pause_us) {}
  void present(const Screen& screen) override { inner_.present(screen); }
  void beep() override { inner_.beep(); }
  Wake wait_input(std::int64_t deadline_us, std::vector<InputEvent>& out) override {
    if (pause_us_ > 0 && (deadline_us == kForever || deadline_us > clock_.now)) {
      clock_.now += pause_us_;
      Wake w;
      w.redraw = true;
      w.paused_us = pause_us_;
      pause_us_ = 0;
      return w;
    }
    return inner_.wait_input(deadline_us, out);
  }

 private:
  FakeTerminal& inner_;
  FakeClock& clock_;
  std::int64_t pause_us_;
};

TEST_F(ConsoleTest, TimeTheTerminalStoodStillDoesNotCountInTimedWaits) {
  constexpr std::int64_t kPause = 30'000'000;
  struct Case {
    const char* name;
    void (*run)(Console&);
    std::int64_t least, most;  // the time of the wait without the pause
  };
  const Case cases[] = {
      {"timed wait", [](Console& c) { c.timed_wait(10); }, 9'996'000, 10'060'000},
      {"pause", [](Console& c) { c.pause_us(150'000); }, 150'000, 150'001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PausingTerminal pausing(term, clock, kPause);
    Console paused_console(pausing, clock);
    const int presents = term.presents;
    const std::int64_t start = clock.now;
    k.run(paused_console);
    EXPECT_GE(clock.now - start, kPause + k.least);
    EXPECT_LE(clock.now - start, kPause + k.most);
    EXPECT_EQ(term.presents, presents + 2);  // before the wait, and after the pause
  }
}

}  // namespace
}  // namespace kalip
