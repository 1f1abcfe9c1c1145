/*
 * Cuts bursts of terminal bytes into tokens and passes them to the scanner, which appends the
 * events. A token cut short waits in pending_ for the next burst or for its deadline. The caller
 * has to call expire() once deadline() has passed, or a lone Esc stays held until more bytes come.
 */
#include "terminal/decoder/key_decoder.h"

#include <algorithm>

namespace kalip {

void KeyDecoder::feed(const std::uint8_t* data, std::size_t n,
                      std::int64_t now_us, std::vector<InputEvent>& out) {
  // Must come before the new bytes are joined on: an Esc followed by "a" 40 ms later is two keys,
  // not Alt+a.
  if (deadline() != kNoDeadline && now_us >= deadline()) expire(now_us, out);
  if (n == 0) return;
  pending_since_ = now_us;
  const bool fresh = pending_.empty();
  if (!fresh) pending_.insert(pending_.end(), data, data + n);
  const std::uint8_t* p = fresh ? data : pending_.data();
  const std::size_t size = fresh ? n : pending_.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t used = scanner_.step(p + i, size - i, false, out);
    if (used == 0) break;  // cut short: wait for more
    i += used;
  }
  // After a fresh burst only the unread tail is copied; otherwise the bytes already read are
  // dropped from the front.
  if (fresh) {
    pending_.assign(data + i, data + n);
  } else {
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool KeyDecoder::lone_esc() const {
  if (scanner_.protocol() || scanner_.inside() || awaiting_answers_) return false;
  return (pending_.size() == 1 && pending_[0] == kEsc) ||
         (pending_.size() == 2 && pending_[0] == kEsc && pending_[1] == kEsc);
}

std::int64_t KeyDecoder::deadline() const {
  if (pending_.empty() && !scanner_.inside()) return kNoDeadline;
  return pending_since_ + (lone_esc() ? kEscTimeoutUs : kSequenceTimeoutUs);
}

void KeyDecoder::expire(std::int64_t now_us, std::vector<InputEvent>& out) {
  const std::int64_t due = deadline();
  if (due == kNoDeadline || now_us < due) return;
  std::size_t i = 0;
  while (i < pending_.size()) {
    const std::size_t used =
        scanner_.step(pending_.data() + i, pending_.size() - i, true, out);
    // Moves on by at least one byte, so the loop ends even if the scanner takes nothing.
    i += std::max<std::size_t>(used, 1);
  }
  pending_.clear();
  scanner_.end_wait();
}

std::vector<KeyDecoder::Reply> KeyDecoder::take_replies() { return scanner_.take_replies(); }

void KeyDecoder::set_keyboard_protocol(bool on) { scanner_.set_protocol(on); }

}  // namespace kalip
