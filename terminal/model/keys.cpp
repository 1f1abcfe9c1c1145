/*
 * Finds Alt+letter scan codes by the letter's place in the alphabet, and runs the key queue as a
 * ring over a fixed array.
 */
#include "terminal/model/keys.h"

namespace kalip {

std::uint8_t scan::alt_letter(char letter) {
  static constexpr std::uint8_t kCodes[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  if (letter >= 'a' && letter <= 'z') return kCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kCodes[letter - 'A'];
  return 0;
}

bool KeyQueue::push(Key k) {
  if (size_ == kCapacity) return false;
  // The tail wraps: with head_ 1023 and size_ 1 the key goes to slot 0.
  buf_[(head_ + size_) % kCapacity] = k;
  ++size_;
  return true;
}

Key KeyQueue::pop() {
  Key k = buf_[head_];
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return k;
}

}  // namespace kalip
