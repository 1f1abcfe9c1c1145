// The waits of the start on the fake clock: the questions to the terminal
// and the request to grow its window, against a terminal that answers (or
// types, or grows) at scripted times. The questions go out through a pipe,
// read back here.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal/decoder/decoded_input.h"
#include "terminal/posix/negotiation.h"
#include "terminal/posix/window_request.h"
#include "terminal/testing/fake_terminal.h"

namespace kalip::posix {
namespace {

using testing::FakeClock;
constexpr std::int64_t kMs = 1000;

// The keys a terminal's bytes give.
std::vector<InputEvent> decoded(const std::string& bytes) {
  KeyDecoder d;
  std::vector<InputEvent> out;
  d.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0, out);
  d.expire(KeyDecoder::kSequenceTimeoutUs, out);
  return out;
}

// A terminal's bytes at scripted times, through the key decoder; a block
// lets the clock run to its limit or to the next bytes.
class ScriptedTerminal : public DecodedInput {
 public:
  explicit ScriptedTerminal(FakeClock& clock) : clock_(clock) {}
  struct Bytes {
    std::int64_t at_us;
    std::string bytes;
  };
  std::deque<Bytes> script;
  std::optional<std::int64_t> ends_at;  // the program must end from then
  KeyDecoder& decoder() { return decoder_; }

  bool ended() const override { return ends_at && clock_.now >= *ends_at; }
  void read(std::int64_t now_us, std::vector<InputEvent>& out) override {
    if (++reads > 10'000) throw std::runtime_error("the wait spins without blocking");
    while (!script.empty() && script.front().at_us <= now_us) {
      const std::string& b = script.front().bytes;
      decode(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), now_us, out);
      script.pop_front();
    }
  }
  void block(int ms, bool input) override {
    if (++blocks > 10'000) throw std::runtime_error("the wait does not end");
    std::int64_t wake = ms < 0 ? INT64_MAX : clock_.now + std::int64_t{ms} * kMs;
    if (input && !script.empty() && script.front().at_us < wake) wake = script.front().at_us;
    if (ends_at && *ends_at < wake) wake = *ends_at;
    if (wake == INT64_MAX) throw std::runtime_error("blocked for ever");
    clock_.now = std::max(clock_.now, wake);
  }
  int blocks = 0, reads = 0;

 private:
  FakeClock& clock_;
};

// An output into a pipe, read back.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() {
    if (::pipe2(fds, O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  std::string written() {
    std::string s;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
    return s;
  }
};

struct Start {
  FakeClock clock;
  ScriptedTerminal terminal{clock};
  InputPump pump{terminal, clock};
  Pipe pipe;
  Output out{pipe.fds[1], -1, clock};
  std::vector<InputEvent> typed;
  std::int64_t t0 = clock.now;
  std::int64_t at(std::int64_t ms) const { return t0 + ms * kMs; }
};

TEST(StartUpQuestions, AreAskedInOneWriteAndAnsweredInOneRoundTrip) {
  Start plain;
  negotiate(plain.out, plain.pump, plain.terminal.decoder(), plain.typed, false);
  EXPECT_EQ(plain.pipe.written(), "\x1b[?u\x1b[c");
  Start utf8;
  negotiate(utf8.out, utf8.pump, utf8.terminal.decoder(), utf8.typed, true);
  EXPECT_EQ(utf8.pipe.written(), "\x1b[?u\x1b[2;1H\xc3\xa7\x1b[6n\x1b[c");
}

TEST(StartUpQuestions, TheAnswersAndWhenTheWaitEnds) {
  struct Case {
    const char* name;
    bool ask_utf8;
    std::vector<ScriptedTerminal::Bytes> script;  // times in ms from the questions
    bool keyboard_protocol, decodes_utf8;
    std::int64_t ends_ms;
  };
  const std::string E = "\x1b";
  const Case cases[] = {
      {"no answer at all: one timeout", true, {}, false, false, 300},
      {"the attributes end the wait", false, {{20, E + "[?62;22c"}}, false, false, 20},
      {"the flags before the attributes", false, {{15, E + "[?0u" + E + "[?62c"}}, true, false, 15},
      {"the flags after the attributes are no answer", false, {{10, E + "[?62c" + E + "[?0u"}}, false, false, 10},
      {"the flags without the attributes", false, {{10, E + "[?0u"}}, false, false, 300},
      {"the test character moved one column", true, {{30, E + "[?0u" + E + "[2;2R" + E + "[?62c"}}, true, true,
       30},
      {"it moved two: a locale's own set", true, {{30, E + "[2;3R" + E + "[?62c"}}, false, false, 30},
      {"a report not asked for", false, {{30, E + "[2;2R" + E + "[?62c"}}, false, false, 30},
      {"a report from another row", true, {{30, E + "[5;2R" + E + "[?62c"}}, false, false, 30},
      // An answer begun within the time waits for its end, however slow the
      // line: its ESC is no Esc key.
      {"an answer cut after its ESC", false, {{290, E}, {900, "[?62c"}}, false, false, 900},
      {"an answer that never ends: a second more at most", false, {{290, E + "[?6"}}, false, false, 1290},
      {"answers begun and begun again", false, {{250, E + "[?6"}, {1200, "2"}, {2000, "c"}}, false, false, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start s;
    for (const auto& b : c.script) s.terminal.script.push_back({s.at(b.at_us), b.bytes});
    const Answers a = negotiate(s.out, s.pump, s.terminal.decoder(), s.typed, c.ask_utf8);
    EXPECT_EQ(a.keyboard_protocol, c.keyboard_protocol);
    EXPECT_EQ(a.decodes_utf8, c.decodes_utf8);
    EXPECT_EQ(s.clock.now, s.at(c.ends_ms));
    EXPECT_TRUE(s.typed.empty());
    EXPECT_FALSE(s.terminal.decoder().awaiting_answers());
  }
}

// Keys typed while the answers are awaited are kept, in order, for the
// first wait for keys; one typed after the answers stays unread.
TEST(StartUpQuestions, KeysTypedMeanwhileAreKept) {
  Start s;
  s.terminal.script = {{s.at(5), "1"}, {s.at(40), "2\x1b[?62c"}, {s.at(60), "3"}};
  negotiate(s.out, s.pump, s.terminal.decoder(), s.typed, false);
  EXPECT_EQ(s.typed, decoded("12"));
  EXPECT_EQ(s.clock.now, s.at(40));
  ASSERT_EQ(s.terminal.script.size(), 1u);
}

// The program must end (the terminal went away, an ending signal): the wait
// ends there, with no for everything.
TEST(StartUpQuestions, TheProgramsEndEndsTheWait) {
  Start s;
  s.terminal.ends_at = s.at(50);
  s.terminal.script = {{s.at(20), "\x1b[?0u\x1b[2;2R"}, {s.at(100), "\x1b[?62c"}};
  const Answers a = negotiate(s.out, s.pump, s.terminal.decoder(), s.typed, true);
  EXPECT_FALSE(a.keyboard_protocol);
  EXPECT_FALSE(a.decodes_utf8);
  EXPECT_EQ(s.clock.now, s.at(50));
}

// The window's size as the terminal changes it, at scripted times.
struct Window {
  const FakeClock& clock;
  std::vector<std::pair<std::int64_t, Size>> changes;  // from when, which size
  Size initial;
  Size now() const {
    Size s = initial;
    for (const auto& [from, size] : changes)
      if (clock.now >= from) s = size;
    return s;
  }
};

TEST(WindowRequestWait, WaitsForTheWindowToGrowLookingEveryTenMilliseconds) {
  const Size small{24, 80}, asked{25, 80};
  struct Case {
    const char* name;
    std::vector<std::pair<std::int64_t, Size>> changes;  // ms from the request
    bool grew;
    std::int64_t ends_ms;  // when the wait ended
  };
  const Case cases[] = {
      {"grows at once", {{0, asked}}, true, 0},
      {"grows after 15 ms: seen at the next look", {{15, asked}}, true, 20},
      {"never grows", {}, false, 300},
      {"grows just too late", {{301, asked}}, false, 300},
      {"grows at the last look", {{300, asked}}, true, 300},
      {"made larger by somebody else", {{25, Size{30, 100}}}, false, 30},
      {"another size too small: the wait goes on", {{25, Size{24, 79}}, {50, asked}}, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start s;
    Window w{s.clock, {}, small};
    for (const auto& [ms, size] : c.changes) w.changes.push_back({s.at(ms), size});
    WindowRequest request(s.out, [&] { return w.now(); });
    EXPECT_EQ(request.ask(small, s.pump, s.typed), c.grew);
    EXPECT_EQ(s.clock.now, s.at(c.ends_ms));
    EXPECT_EQ(s.pipe.written(), "\x1b[8;25;80t");
    EXPECT_EQ(request.changed(), c.grew);
    if (c.grew) {
      EXPECT_EQ(request.before(), small);
      EXPECT_EQ(request.set(), asked);
    }
  }
}

TEST(WindowRequestWait, KeysTypedMeanwhileAreKeptAndTheProgramsEndStopsIt) {
  Start s;
  Window w{s.clock, {}, Size{20, 70}};
  s.typed = {InputEvent::of(Key::ch('0'))};  // typed during the questions
  s.terminal.script = {{s.at(3), "1"}, {s.at(140), "2"}};
  s.terminal.ends_at = s.at(150);
  WindowRequest request(s.out, [&] { return w.now(); });
  EXPECT_FALSE(request.ask(w.initial, s.pump, s.typed));
  EXPECT_EQ(s.clock.now, s.at(150));
  EXPECT_EQ(s.typed, decoded("012"));
  EXPECT_EQ(s.pipe.written(), "\x1b[8;25;80t");
}

// At the end the window gets its old size back, only where it still has
// the one the program set.
TEST(WindowRequestWait, TheSizeIsGivenBackOnlyWhereTheProgramsStillHolds) {
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "resized since" : "as the program set it");
    Start s;
    Window w{s.clock, {{s.at(5), Size{25, 80}}}, Size{24, 70}};
    {
      WindowRequest request(s.out, [&] { return w.now(); });
      ASSERT_TRUE(request.ask(w.initial, s.pump, s.typed));
      (void)s.pipe.written();
      if (moved) w.initial = w.changes[0].second = Size{30, 90};
    }
    EXPECT_EQ(s.pipe.written(), moved ? "" : "\x1b[8;24;70t");
  }
}

}  // namespace
}  // namespace kalip::posix
