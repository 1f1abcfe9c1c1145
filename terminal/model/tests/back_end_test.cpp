// What the back ends share, on the fake clock: the pause behind the size
// notice (every key refused with a beep, the time it stood still told) and
// the beeps, at most one a tenth of a second.
#include "terminal/model/back_end.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terminal/testing/fake_terminal.h"
#include "terminal/testing/scripted_input.h"

namespace kalip {
namespace {

using testing::FakeClock;
using testing::ScriptedInput;

constexpr std::int64_t kMs = 1000;
constexpr InputEvent key(std::uint8_t c) { return InputEvent::of(Key::ch(c)); }

// A back end whose window fits again from `fits_from` on (a resize signal
// wakes its wait then); it sounds a beep due before each block, as the
// real ones do.
class WindowBackEnd : public BackEnd, public ScriptedInput {
 public:
  explicit WindowBackEnd(FakeClock& clock) : BackEnd(clock), ScriptedInput(clock), fake_(clock) {}

  void present(const Screen&) override {}
  Wake wait_input(std::int64_t, std::vector<InputEvent>&) override { return {}; }
  void block(int ms, bool input_wakes) override {
    if (beep_due()) sounded.push_back(fake_.now);
    ScriptedInput::block(ms, input_wakes);
  }

  std::int64_t pause() {
    struct Notice : Pause {
      WindowBackEnd& w;
      explicit Notice(WindowBackEnd& back_end) : Pause(back_end), w(back_end) {}
      bool over() override {
        return w.fake_.now >= w.fits_from;
      }
    } notice{*this};
    return stand_still(pump, notice);
  }
  void refuse_all(std::vector<InputEvent>& events) { refuse(events); }

  std::int64_t fits_from = 0;
  std::vector<std::int64_t> sounded;  // when each beep sounded
  InputPump pump{*this, BackEnd::clock_};

 private:
  FakeClock& fake_;
};

TEST(NoticePause, EveryKeyIsRefusedAndTheTimeItStoodStillIsTold) {
  FakeClock clock;
  WindowBackEnd w(clock);
  const std::int64_t start = clock.now;
  w.fits_from = start + 400 * kMs;
  w.signals = {w.fits_from};
  w.input = {{start + 10 * kMs, key('1')},
             {start + 20 * kMs, key('2')},  // within a tenth of the first: no second beep
             {start + 30 * kMs, InputEvent::key_down()},
             {start + 250 * kMs, key('\r')}};
  EXPECT_EQ(w.pause(), 400 * kMs);
  EXPECT_EQ(clock.now, w.fits_from);
  EXPECT_TRUE(w.input.empty());  // read, and refused
  EXPECT_EQ(w.sounded, (std::vector{start + 10 * kMs, start + 250 * kMs}));
  // Each key was taken when it came, and the size looked at once more
  // when the signal came.
  EXPECT_EQ(w.reads, (std::vector<std::int64_t>{start, start + 10 * kMs, start + 20 * kMs, start + 30 * kMs,
                                                start + 250 * kMs}));
}

TEST(NoticePause, EndsAtOnceWhereTheScreenFitsAndWhenTheProgramMustEnd) {
  FakeClock clock;
  WindowBackEnd fits(clock);
  fits.fits_from = clock.now;
  EXPECT_EQ(fits.pause(), 0);
  EXPECT_TRUE(fits.blocks.empty());
  EXPECT_TRUE(fits.reads.empty());

  WindowBackEnd ending(clock);
  const std::int64_t start = clock.now;
  ending.fits_from = INT64_MAX;  // never
  ending.ends_at = start + 70 * kMs;
  ending.input = {{start + 5 * kMs, key('x')}};
  EXPECT_EQ(ending.pause(), 70 * kMs);
  EXPECT_EQ(ending.sounded.size(), 1u);
}

TEST(NoticePause, KeysTypedBeforeItAreRefusedWithABeep) {
  FakeClock clock;
  WindowBackEnd w(clock);
  std::vector<InputEvent> typed = {key('a'), InputEvent::key_down(), key('b')};
  w.refuse_all(typed);
  EXPECT_TRUE(typed.empty());
  w.fits_from = clock.now + 1 * kMs;
  w.signals = {w.fits_from};
  w.pause();
  EXPECT_EQ(w.sounded.size(), 1u);  // the two keys' beeps come as one
}

}  // namespace
}  // namespace kalip
