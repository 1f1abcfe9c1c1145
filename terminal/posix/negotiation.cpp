#include "terminal/posix/negotiation.h"

#include <string>

#include "terminal/render/sequences.h"

namespace kalip::posix {

namespace {

// "ç" (two bytes in UTF-8, both printable in any 8-bit set) from row 2,
// column 1, then where the cursor went. Row 1 is avoided: a report from
// there reads as a modified F3.
constexpr const char* kTestCharacter = "\xc3\xa7";
constexpr int kProbeRow = 2;

std::string questions(bool ask_utf8) {
  namespace seq = render::seq;
  std::string s;
  seq::keyboard_flags_query(s);
  if (ask_utf8) {
    seq::cursor_position_written_out(s, kProbeRow, 1);
    s += kTestCharacter;
    seq::cursor_position_query(s);
  }
  seq::device_attributes_query(s);
  return s;
}

// The wait for the answers: it ends with the device attributes, which
// every terminal sends last, or kAnswerUs after the questions. An answer
// begun within that time waits for its end as long as any begun sequence
// does (the ESC of an answer is no Esc key); input that goes on and on
// delays the start by that much at most.
class AwaitAnswers final : public Awaited {
 public:
  AwaitAnswers(KeyDecoder& decoder, bool ask_utf8, std::int64_t asked_us)
      : decoder_(decoder), ask_utf8_(ask_utf8), until_us_(asked_us + kAnswerUs) {}

  static constexpr std::int64_t kLongestUs = kAnswerUs + KeyDecoder::kSequenceTimeoutUs;

  bool after_look(std::int64_t now_us, std::vector<InputEvent>&, std::size_t) override {
    for (const KeyDecoder::Reply& reply : decoder_.take_replies()) {
      if (attributes_) break;  // later answers belong to no question of ours
      switch (reply.kind) {
        case KeyDecoder::Reply::Kind::KeyboardFlags: flags_ = true; break;
        case KeyDecoder::Reply::Kind::DeviceAttributes: attributes_ = true; break;
        case KeyDecoder::Reply::Kind::CursorPosition:
          if (ask_utf8_ && reply.value == kProbeRow) answers_.decodes_utf8 = reply.col == 2;
          break;
      }
    }
    return attributes_ || now_us >= end();
  }
  std::int64_t deadline(std::int64_t) const override { return end(); }

  Answers answers() const {
    Answers a = answers_;
    a.keyboard_protocol = flags_ && attributes_;
    return a;
  }

 private:
  // Past kLongestUs the pump ends the wait itself.
  std::int64_t end() const {
    const std::int64_t held = decoder_.deadline();
    return held == KeyDecoder::kNoDeadline || held <= until_us_ ? until_us_ : held;
  }

  KeyDecoder& decoder_;
  bool ask_utf8_;
  std::int64_t until_us_;
  bool flags_ = false, attributes_ = false;
  Answers answers_;
};

}  // namespace

bool worth_asking_utf8(const TermCaps& caps, int rows) {
  return caps.charset != TermCaps::Charset::Utf8 && rows >= kProbeRow;
}

Answers negotiate(Output& out, InputPump& pump, KeyDecoder& decoder, std::vector<InputEvent>& typed,
                  bool ask_utf8) {
  if (!out.write(questions(ask_utf8))) return Answers{};
  const std::int64_t asked = pump.clock().now_us();
  struct Awaiting {
    KeyDecoder& d;
    explicit Awaiting(KeyDecoder& decoder) : d(decoder) { d.set_awaiting_answers(true); }
    ~Awaiting() { d.set_awaiting_answers(false); }
  } awaiting{decoder};
  AwaitAnswers awaited(decoder, ask_utf8, asked);
  std::vector<InputEvent> keys;
  const WaitEnd end = pump.wait_until(asked + AwaitAnswers::kLongestUs, awaited, keys);
  typed.insert(typed.end(), keys.begin(), keys.end());
  return end == WaitEnd::Stopped ? Answers{} : awaited.answers();
}

void choose_output_set(const Answers& answers, Renderer& renderer) {
  if (answers.decodes_utf8 && renderer.caps().charset != TermCaps::Charset::Utf8)
    renderer.set_charset(TermCaps::Charset::Utf8);
}

}  // namespace kalip::posix
