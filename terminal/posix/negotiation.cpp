#include "terminal/posix/negotiation.h"

#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "terminal/posix/input.h"
#include "terminal/posix/write_loop.h"

namespace kalip::posix {

namespace {
constexpr const char* kKeyboardFlags = "\x1b[?u";
// "ç" (two bytes in UTF-8, both printable in any 8-bit set) from row 2,
// column 1, then where the cursor went. Row 1 is avoided: a report from
// there reads as a modified F3.
constexpr const char* kUtf8Probe = "\x1b[2;1H\xc3\xa7\x1b[6n";
constexpr int kProbeRow = 2;
constexpr const char* kDeviceAttributes = "\x1b[c";
constexpr std::int64_t kAnswerUs = 300'000;
}  // namespace

bool worth_asking_utf8(const TermCaps& caps, int rows) {
  return caps.charset != TermCaps::Charset::Utf8 && rows >= kProbeRow;
}

Answers negotiate(int in_fd, Output& out, KeyDecoder& decoder, std::vector<InputEvent>& early,
                  bool ask_utf8) {
  Answers answers;
  std::string questions = kKeyboardFlags;
  if (ask_utf8) questions += kUtf8Probe;
  questions += kDeviceAttributes;
  if (!out.write(questions)) return answers;
  const std::int64_t asked = monotonic_us() + kAnswerUs;
  bool flags = false, attributes = false;
  // An answer begun within the time waits for its end as long as any begun
  // sequence does: the ESC of an answer is no Esc key. Input that goes on
  // and on delays the start by that much at most.
  const std::int64_t latest = asked + KeyDecoder::kSequenceTimeoutUs;
  decoder.set_awaiting_answers(true);
  struct Awaited {
    KeyDecoder& d;
    ~Awaited() { d.set_awaiting_answers(false); }
  } awaited{decoder};
  while (!attributes) {
    const std::int64_t now = monotonic_us();
    const std::int64_t held = decoder.deadline();
    const std::int64_t deadline =
        held == KeyDecoder::kNoDeadline || held <= asked ? asked : held < latest ? held : latest;
    if (now >= deadline) break;
    pollfd f{in_fd, POLLIN, 0};
    int r = ::poll(&f, 1, static_cast<int>((deadline - now + 999) / 1000));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (r == 0) break;
    if (hung_up(f.revents) || ((f.revents & POLLIN) && !read_keys(in_fd, decoder, monotonic_us(), early))) {
      out.mark_gone();
      return Answers{};
    }
    for (const KeyDecoder::Reply& reply : decoder.take_replies()) {
      if (attributes) break;  // later answers belong to no question of ours
      switch (reply.kind) {
        case KeyDecoder::Reply::Kind::KeyboardFlags: flags = true; break;
        case KeyDecoder::Reply::Kind::DeviceAttributes: attributes = true; break;
        case KeyDecoder::Reply::Kind::CursorPosition:
          if (ask_utf8 && reply.value == kProbeRow) answers.decodes_utf8 = reply.col == 2;
          break;
      }
    }
  }
  answers.keyboard_protocol = flags && attributes;
  return answers;
}

void choose_output_set(const Answers& answers, Renderer& renderer) {
  if (answers.decodes_utf8 && renderer.caps().charset != TermCaps::Charset::Utf8)
    renderer.set_charset(TermCaps::Charset::Utf8);
}

}  // namespace kalip::posix
