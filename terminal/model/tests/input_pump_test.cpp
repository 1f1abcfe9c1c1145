// The input pump against a scripted source on a fake clock: time moves only
// when the pump blocks, and a block ends when its limit is reached, when
// input arrives or when the script says a signal came.
#include "terminal/model/input_pump.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "terminal/testing/fake_terminal.h"

namespace kalip {
namespace {

using Check = InputSource::Check;
using testing::FakeClock;

constexpr InputEvent key(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }
constexpr std::int64_t kMs = 1000;

struct Arrival {
  std::int64_t at_us;
  InputEvent event;
};

class ScriptedSource : public InputSource {
 public:
  explicit ScriptedSource(FakeClock& clock) : clock_(clock) {}

  std::deque<Arrival> input;
  std::deque<Check> checks;          // then Go
  std::deque<std::int64_t> signals;  // times a block is cut short
  // A key held back until this time (a lone Esc), given by expire.
  std::optional<std::int64_t> held;
  std::vector<int> blocks;  // the limit of each block
  std::vector<bool> blocks_for_input;  // whether input ended each block
  int reads = 0;

  Check check() override {
    if (checks.empty()) return Check::Go;
    Check c = checks.front();
    checks.pop_front();
    return c;
  }
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override {
    EXPECT_EQ(now_us, clock_.now);
    // A pump that neither returns nor lets time pass spins: fail, not hang.
    if (++reads > 1000) throw std::runtime_error("the pump spins without blocking");
    while (!input.empty() && input.front().at_us <= now_us) {
      out.push_back(input.front().event);
      input.pop_front();
    }
  }
  void expire(std::int64_t now_us, std::vector<InputEvent>& out) override {
    if (held && now_us >= *held) {
      out.push_back(key(27));
      held.reset();
    }
  }
  std::int64_t deadline(std::int64_t) const override { return held ? *held : Terminal::kForever; }
  void block(int ms, bool input_wakes) override {
    blocks_for_input.push_back(input_wakes);
    ASSERT_NE(ms, 0);
    blocks.push_back(ms);
    if (blocks.size() > 100) throw std::runtime_error("the pump does not stop blocking");
    std::int64_t wake = ms < 0 ? INT64_MAX : clock_.now + ms * kMs;
    if (input_wakes && !input.empty()) wake = std::min(wake, input.front().at_us);
    if (!signals.empty()) {
      wake = std::min(wake, signals.front());
      signals.pop_front();
    }
    ASSERT_NE(wake, INT64_MAX) << "blocked for ever";
    clock_.now = std::max(clock_.now, wake);
  }

 private:
  FakeClock& clock_;
};

struct Pump {
  FakeClock clock;
  ScriptedSource source{clock};
  InputPump pump{source, clock};
  std::vector<InputEvent> out;
  Check wait(std::int64_t deadline) { return pump.wait(deadline, out); }
  std::int64_t in(std::int64_t us) const { return clock.now + us; }
};

TEST(InputPump, KeysAlreadyThereComeWithoutBlocking) {
  Pump p;
  p.source.input = {{p.clock.now, key('1')}, {p.clock.now, key('2')}};
  EXPECT_EQ(p.wait(Terminal::kForever), Check::Go);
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
  p.wait(deadline);
  EXPECT_EQ(p.clock.now, deadline);
  EXPECT_EQ(p.out, std::vector{key('x')});
  EXPECT_EQ(p.source.reads, 0);
  EXPECT_EQ(p.source.blocks_for_input, std::vector{false});
  ASSERT_EQ(p.source.input.size(), 1u);
  p.source.held = p.in(5 * kMs);
  p.wait(Terminal::kForever);
  EXPECT_EQ(p.out, (std::vector{key('x'), key(27)}));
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
    EXPECT_EQ(p.wait(deadline), Check::Go);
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
  EXPECT_EQ(p.wait(p.clock.now - 1), Check::Go);
  EXPECT_EQ(p.out, std::vector{key('1')});
  EXPECT_EQ(p.source.reads, 1);
  EXPECT_TRUE(p.source.blocks.empty());
  // A deadline reached exactly is past too.
  Pump q;
  EXPECT_EQ(q.wait(q.clock.now), Check::Go);
  EXPECT_TRUE(q.source.blocks.empty());
}

// The source's own deadline (a lone Esc held back) and the wait's are
// merged: the earlier one limits the block.
TEST(InputPump, TheEarlierOfTheTwoDeadlinesLimitsTheBlock) {
  Pump esc_first;
  esc_first.source.held = esc_first.in(35 * kMs);
  esc_first.wait(esc_first.in(10'000 * kMs));
  EXPECT_EQ(esc_first.out, std::vector{key(27)});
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
  EXPECT_EQ(forever.out, std::vector{key(27)});
  EXPECT_EQ(forever.source.blocks, std::vector{36});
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

TEST(InputPump, TheSourcesCheckEndsTheWait) {
  // Stop: at once, with what is there left unread.
  Pump stop;
  stop.source.input = {{stop.clock.now, key('1')}};
  stop.source.checks = {Check::Stop};
  EXPECT_EQ(stop.wait(Terminal::kForever), Check::Stop);
  EXPECT_TRUE(stop.out.empty());
  EXPECT_EQ(stop.source.reads, 0);

  // Return: once what is there has been taken, without blocking.
  Pump ret;
  ret.source.input = {{ret.clock.now, key('1')}};
  ret.source.checks = {Check::Return};
  EXPECT_EQ(ret.wait(Terminal::kForever), Check::Return);
  EXPECT_EQ(ret.out, std::vector{key('1')});
  EXPECT_TRUE(ret.source.blocks.empty());

  // A check after a block: the wait that blocked ends there.
  Pump later;
  later.source.checks = {Check::Go, Check::Return};
  later.source.signals = {later.in(5 * kMs)};
  EXPECT_EQ(later.wait(Terminal::kForever), Check::Return);
  EXPECT_EQ(later.source.blocks, std::vector{-1});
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
