// Reads terminal input one token at a time: a character, a key's escape
// sequence, a reply to a query, a piece of a terminal string. What is cut
// short at the end of the bytes it is given is left to the caller to hold
// (see KeyDecoder, which also decides how long to wait for the rest).
// The scanner tells the tokens apart; KeySequences reads CSI and SS3,
// KeyStrings skips terminal strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/decoder/key_replies.h"
#include "terminal/decoder/key_sequences.h"
#include "terminal/decoder/key_strings.h"
#include "terminal/model/keys.h"

namespace kalip {

class KeyScanner {
 public:
  static constexpr std::size_t kMaxSequence = KeySequences::kMaxSequence;

  // Decodes the token at p (n > 0 bytes available). Returns the bytes used,
  // or 0 when the input ends inside it; with `force` the end is final and
  // something is always used.
  std::size_t step(const std::uint8_t* p, std::size_t n, bool force,
                   std::vector<InputEvent>& out);
  // Inside a flood or a string: the bytes to come belong to it.
  bool inside() const { return sequences_.in_flood() || strings_.inside(); }
  // The wait for the rest is over: a flood or string cut short has ended.
  void end_wait() {
    sequences_.end_flood();
    strings_.end();
  }

  bool protocol() const { return protocol_; }
  void set_protocol(bool on) { protocol_ = on; }
  std::vector<KeyReply> take_replies() { return sequences_.take_replies(); }

 private:
  std::size_t character(const std::uint8_t* p, std::size_t n, bool force,
                        std::vector<InputEvent>& out);
  std::size_t c1(const std::uint8_t* p, std::size_t n, std::size_t start,
                 char32_t control, bool force, std::vector<InputEvent>& out);
  std::size_t escape(const std::uint8_t* p, std::size_t n, bool force,
                     std::vector<InputEvent>& out);
  std::size_t introducer(const std::uint8_t* p, std::size_t n, bool force,
                         std::vector<InputEvent>& out);
  std::size_t double_escape(const std::uint8_t* p, std::size_t n, bool force,
                            std::vector<InputEvent>& out);
  std::size_t alt_character(const std::uint8_t* p, std::size_t n, bool force,
                            std::vector<InputEvent>& out);
  std::size_t held_key(bool force, InputEvent key, std::size_t used,
                       std::vector<InputEvent>& out) const;

  KeySequences sequences_;
  KeyStrings strings_;
  bool protocol_ = false;
};

}  // namespace kalip
