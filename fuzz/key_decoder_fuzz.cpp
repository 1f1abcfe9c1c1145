// Feeds arbitrary terminal input to the key decoder in chunks, with the
// time moving on, and checks what may come out of it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "terminal/model/cp857.h"
#include "terminal/decoder/key_decoder.h"
#include "terminal/testing/key_oracle.h"

namespace {

using kalip::InputEvent;
using kalip::KeyDecoder;
using kalip::testing::allowed_characters;

void fail(const char* what) {
  std::fprintf(stderr, "key decoder invariant broken: %s\n", what);
  std::abort();
}

struct Rng {
  std::uint32_t s;
  std::uint32_t next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
};

// Decodes the input in chunks; gaps below the Esc timeout when `slow` is
// false.
std::vector<InputEvent> run(const std::uint8_t* in, std::size_t size, bool protocol,
                            std::uint32_t seed, bool slow) {
  KeyDecoder d;
  d.set_keyboard_protocol(protocol);
  std::vector<InputEvent> out;
  Rng rng{seed};
  std::int64_t t = 0;
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = std::min<std::size_t>(1 + rng.next() % 16, size - i);
    const std::size_t before = out.size();
    const std::size_t held = d.held_back();
    d.feed(in + i, n, t, out);
    if (d.held_back() > KeyDecoder::kMaxSequence) fail("held-back bytes unbounded");
    i += n;
    const std::int64_t gap = slow ? rng.next() % 80'000 : rng.next() % KeyDecoder::kEscTimeoutUs;
    t += gap;
    if (slow && rng.next() % 2) d.expire(t, out);
    // Bytes held back from earlier feeds may complete now (a report whose
    // text field names several characters).
    if (!slow && out.size() - before > held + n + 1) fail("more events than bytes in one feed");
  }
  d.expire(t + KeyDecoder::kSequenceTimeoutUs, out);
  if (d.held_back() != 0 || d.deadline() != KeyDecoder::kNoDeadline)
    fail("bytes left after the timeout");
  d.take_replies();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool protocol = data[0] & 1;
  const std::uint32_t seed = data[0];
  ++data, --size;

  for (bool slow : {false, true}) {
    const auto ok = allowed_characters(data, size, protocol, !slow);
    const auto out = run(data, size, protocol, seed, slow);
    if (out.size() > size + 1) fail("more events than bytes");
    for (const auto& e : out) {
      if (e.kind == InputEvent::Kind::Key && !e.key.extended && !ok.count(e.key.code))
        fail("a character key the input does not hold");
    }
    if (!slow) {
      // Chunks that come within the timeout decode as one burst.
      KeyDecoder whole;
      whole.set_keyboard_protocol(protocol);
      std::vector<InputEvent> once;
      whole.feed(data, size, 0, once);
      whole.expire(KeyDecoder::kSequenceTimeoutUs, once);
      if (once != out) fail("split input decodes differently");
    }
  }
  return 0;
}
