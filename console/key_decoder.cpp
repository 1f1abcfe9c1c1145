/*
 * Turns each printable ASCII byte, 32 to 126, into a character key at once and holds nothing back,
 * so no deadline is ever pending.
 */
#include "console/key_decoder.h"

namespace kalip {

void KeyDecoder::feed(const std::uint8_t* data, std::size_t n, std::int64_t now_us,
                      std::vector<InputEvent>& out) {
  (void)now_us;
  for (std::size_t i = 0; i < n; ++i)
    if (data[i] >= 32 && data[i] < 127) out.push_back(InputEvent::of(Key::ch(data[i])));
}
std::int64_t KeyDecoder::deadline() const { return kNoDeadline; }
void KeyDecoder::expire(std::int64_t, std::vector<InputEvent>&) {}
// Swaps the list with an empty one, so each reply is handed out once.
std::vector<KeyDecoder::Reply> KeyDecoder::take_replies() {
  std::vector<Reply> r;
  r.swap(replies_);
  return r;
}
void KeyDecoder::set_keyboard_protocol(bool on) { protocol_ = on; }

}  // namespace kalip
