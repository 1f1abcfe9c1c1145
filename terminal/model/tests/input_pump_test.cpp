// The input pump against a scripted source on a fake clock: time moves only
// when the pump blocks, and a block ends when its limit is reached, when
// input arrives or when the script says a signal came.
#include "terminal/model/input_pump.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <vector>

#include "terminal/testing/fake_terminal.h"
#include "terminal/testing/scripted_input.h"

namespace kalip {
namespace {

using testing::FakeClock;
using testing::ScriptedInput;

constexpr InputEvent key(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
constexpr std::int64_t kMs = 1000;

struct Pump {
  FakeClock clock;
  ScriptedInput source{clock};
  InputPump pump{source, clock};
  std::vector<InputEvent> out;
  WaitEnd wait(std::int64_t deadline) { return pump.wait(deadline, out); }
  WaitEnd wait(std::int64_t deadline, Awaited& awaited) { return pump.wait_until(deadline, awaited, out); }
  std::int64_t in(std::int64_t us) const { return clock.now + us; }
};

// What a wait is for, scripted: verdicts before the looks (then
// KeepWaiting), whether keys end it, a time it wants a look at, and what it
// was shown.
struct ScriptedAwait : Awaited {
  std::deque<Verdict> verdicts;
  bool keys_end_it = true;
  std::optional<std::int64_t> over_at;   // after_look says so from then
  std::optional<std::int64_t> look_at;   // its own deadline
  std::vector<std::int64_t> looks;       // when after_look was asked
  Verdict before_look() override {
    if (verdicts.empty()) return Verdict::KeepWaiting;
    const Verdict v = verdicts.front();
    verdicts.pop_front();
    return v;
  }
  bool after_look(std::int64_t now_us, std::vector<InputEvent>& out, std::size_t first) override {
    looks.push_back(now_us);
    if (over_at && now_us >= *over_at) return true;
    return keys_end_it && out.size() > first;
  }
  std::int64_t deadline(std::int64_t) const override { return look_at ? *look_at : Terminal::kForever; }
};

TEST(InputPump, KeysAlreadyThereComeWithoutBlocking) {
  Pump p;
  p.source.input = {{p.clock.now, key('1')}, {p.clock.now, key('2')}};
  EXPECT_EQ(p.wait(Terminal::kForever), WaitEnd::Came);
  EXPECT_EQ(p.out, (std::vector{key('1'), key('2')}));
  EXPECT_TRUE(p.source.blocks.empty());
}

// Keys the caller has no room for are still in `out`: the pump reads no
// more, input does not end its blocks, and the wait lasts to its deadline;
// a lone Esc whose time is up still comes.
TEST(InputPump, WithKeysHeldForTheCallerNothingMoreIsRead) {
  Pump p;
  p.out = {key('x')};
  p.source.input = {{p.in(1 * kMs), key('a')}};
  const std::int64_t deadline = p.in(20 * kMs);
  EXPECT_EQ(p.wait(deadline), WaitEnd::TimeUp);
  EXPECT_EQ(p.clock.now, deadline);
  EXPECT_EQ(p.out, std::vector{key('x')});
  EXPECT_TRUE(p.source.reads.empty());
  EXPECT_EQ(p.source.blocks_for_input, std::vector{false});
  ASSERT_EQ(p.source.input.size(), 1u);
  p.source.held = p.in(5 * kMs);
  p.wait(Terminal::kForever);
  EXPECT_EQ(p.out, (std::vector{key('x'), key(kEsc)}));
  // With room again, what waited is read.
  p.out.clear();
  p.wait(Terminal::kForever);
  EXPECT_EQ(p.out, std::vector{key('a')});
}

TEST(InputPump, BlocksUntilAKeyComes) {
  Pump p;
  p.source.input = {{p.in(5 * kMs), key('a')}, {p.in(9 * kMs), key('b')}};
  p.wait(Terminal::kForever);
  EXPECT_EQ(p.out, std::vector{key('a')});  // the first key ends the wait
  EXPECT_EQ(p.source.blocks, std::vector{-1});
}

// The limit is rounded up to whole milliseconds: the wait never wakes before
// its deadline, and once it has passed the pump returns without a second
// block.
TEST(InputPump, ADeadlineEndsTheWaitAfterOneBlock) {
  struct Case {
    std::int64_t after_us;
    int block_ms;
  };
  const Case cases[] = {{1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {10'000'500, 10'001}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.after_us);
    Pump p;
    const std::int64_t deadline = p.in(k.after_us);
    p.source.input = {{deadline + 5 * kMs, key('x')}};
    EXPECT_EQ(p.wait(deadline), WaitEnd::TimeUp);
    EXPECT_TRUE(p.out.empty());
    EXPECT_EQ(p.source.blocks, std::vector{k.block_ms});
    EXPECT_GE(p.clock.now, deadline);
  }
}

// Past its deadline the pump still takes, once, what is there: a wait that
// begins afterwards must not see those keys as new. It never blocks.
TEST(InputPump, PastTheDeadlineWhatIsThereIsTakenOnce) {
  Pump p;
  p.source.input = {{p.clock.now, key('1')}, {p.in(1), key('2')}};
  EXPECT_EQ(p.wait(p.clock.now - 1), WaitEnd::Came);
  EXPECT_EQ(p.out, std::vector{key('1')});
  EXPECT_EQ(p.source.reads.size(), 1u);
  EXPECT_TRUE(p.source.blocks.empty());
  // A deadline reached exactly is past too.
  Pump q;
  EXPECT_EQ(q.wait(q.clock.now), WaitEnd::TimeUp);
  EXPECT_EQ(q.source.reads.size(), 1u);
  EXPECT_TRUE(q.source.blocks.empty());
}

// The source's own deadline (a lone Esc held back), the wait's and what it
// waits for are merged: the earliest limits the block.
TEST(InputPump, TheEarliestDeadlineLimitsTheBlock) {
  Pump esc_first;
  esc_first.source.held = esc_first.in(35 * kMs);
  esc_first.wait(esc_first.in(10'000 * kMs));
  EXPECT_EQ(esc_first.out, std::vector{key(kEsc)});
  EXPECT_EQ(esc_first.source.blocks, std::vector{35});

  Pump wait_first;
  wait_first.source.held = wait_first.in(1'000 * kMs);
  wait_first.wait(wait_first.in(20 * kMs));
  EXPECT_TRUE(wait_first.out.empty());
  EXPECT_EQ(wait_first.source.blocks, std::vector{20});

  // With no deadline of the wait's own, the held key's alone.
  Pump forever;
  forever.source.held = forever.in(35 * kMs + 1);
  forever.wait(Terminal::kForever);
  EXPECT_EQ(forever.out, std::vector{key(kEsc)});
  EXPECT_EQ(forever.source.blocks, std::vector{36});

  // What the wait is for wants a look every 10 ms: it is asked at each.
  Pump looks;
  ScriptedAwait awaited;
  awaited.look_at = looks.in(10 * kMs);
  awaited.over_at = looks.in(10 * kMs);
  looks.source.held = looks.in(50 * kMs);
  EXPECT_EQ(looks.wait(looks.in(100 * kMs), awaited), WaitEnd::Came);
  EXPECT_EQ(looks.source.blocks, std::vector{10});
  EXPECT_EQ(awaited.looks, (std::vector{looks.clock.now - 10 * kMs, looks.clock.now}));
}

// A block cut short with nothing to read (a signal) is followed by one for
// what is left of the time, not by one for the whole time again.
TEST(InputPump, ABlockCutShortGoesOnForWhatIsLeft) {
  Pump p;
  const std::int64_t deadline = p.in(100 * kMs);
  p.source.signals = {p.in(30 * kMs)};
  p.wait(deadline);
  EXPECT_EQ(p.source.blocks, (std::vector{100, 70}));
  EXPECT_EQ(p.clock.now, deadline);
}

TEST(InputPump, TheVerdictBeforeALookEndsTheWait) {
  // EndNow: at once, with what is there left unread.
  Pump now;
  ScriptedAwait stop;
  now.source.input = {{now.clock.now, key('1')}};
  stop.verdicts = {Verdict::EndNow};
  EXPECT_EQ(now.wait(Terminal::kForever, stop), WaitEnd::Stopped);
  EXPECT_TRUE(now.out.empty());
  EXPECT_TRUE(now.source.reads.empty());

  // EndAfterThisLook: once what is there has been taken, without blocking,
  // even when keys do not end the wait.
  Pump after;
  ScriptedAwait redraw;
  redraw.keys_end_it = false;
  after.source.input = {{after.clock.now, key('1')}};
  redraw.verdicts = {Verdict::EndAfterThisLook};
  EXPECT_EQ(after.wait(Terminal::kForever, redraw), WaitEnd::Came);
  EXPECT_EQ(after.out, std::vector{key('1')});
  EXPECT_TRUE(after.source.blocks.empty());

  // A verdict after a block: the wait that blocked ends there.
  Pump later;
  ScriptedAwait second;
  second.verdicts = {Verdict::KeepWaiting, Verdict::EndAfterThisLook};
  const std::int64_t signal = later.in(5 * kMs);
  later.source.signals = {signal};
  EXPECT_EQ(later.wait(Terminal::kForever, second), WaitEnd::Came);
  EXPECT_EQ(later.source.blocks, std::vector{-1});
  EXPECT_EQ(later.clock.now, signal);
}

// A wait that keys do not end (the terminal's answers, a window's growth)
// gathers them all in order until what it is for comes.
TEST(InputPump, AWaitThatKeysDoNotEndGathersThem) {
  Pump p;
  ScriptedAwait answers;
  answers.keys_end_it = false;
  const std::int64_t over = p.in(30 * kMs);
  answers.over_at = over;
  answers.look_at = over;
  p.source.input = {{p.in(5 * kMs), key('a')}, {p.in(5 * kMs), key('b')}, {p.in(12 * kMs), key('c')},
                    {p.in(40 * kMs), key('d')}};
  EXPECT_EQ(p.wait(p.in(1000 * kMs), answers), WaitEnd::Came);
  EXPECT_EQ(p.out, (std::vector{key('a'), key('b'), key('c')}));
  EXPECT_EQ(p.clock.now, over);
  ASSERT_EQ(p.source.input.size(), 1u);  // the next wait's
}

// The program must end (the terminal went away, an ending signal): every
// wait ends at once, whatever it is for; a signal that comes during a block
// ends it there.
TEST(InputPump, TheProgramsEndEndsEveryWait) {
  Pump already;
  ScriptedAwait answers;
  answers.keys_end_it = false;
  already.source.ends_at = already.clock.now;
  already.source.input = {{already.clock.now, key('1')}};
  EXPECT_EQ(already.wait(Terminal::kForever, answers), WaitEnd::Stopped);
  EXPECT_TRUE(already.source.reads.empty());

  Pump during;
  ScriptedAwait pause;
  pause.keys_end_it = false;
  const std::int64_t end = during.in(70 * kMs);
  during.source.ends_at = end;
  during.source.input = {{during.in(10 * kMs), key('1')}};
  EXPECT_EQ(during.wait(Terminal::kForever, pause), WaitEnd::Stopped);
  EXPECT_EQ(during.clock.now, end);
  EXPECT_EQ(during.out, std::vector{key('1')});
}

TEST(InputPump, TimeoutInMilliseconds) {
  EXPECT_EQ(InputPump::timeout_ms(Terminal::kForever, 5), -1);
  EXPECT_EQ(InputPump::timeout_ms(4, 5), 0);
  EXPECT_EQ(InputPump::timeout_ms(5, 5), 0);
  EXPECT_EQ(InputPump::timeout_ms(6, 5), 1);
  EXPECT_EQ(InputPump::timeout_ms(2005, 5), 2);
  EXPECT_EQ(InputPump::timeout_ms(2006, 5), 3);
  EXPECT_EQ(InputPump::timeout_ms(INT64_MAX / 2, 0), INT_MAX);
}

}  // namespace
}  // namespace kalip
