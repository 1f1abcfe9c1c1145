// Reads the rest of a CSI or SS3 sequence once its introducer has been
// seen: its parameters and final byte, and from them a key or an answer to
// a query. An over-long sequence is a flood, thrown away as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/decoder/key_replies.h"
#include "terminal/model/keys.h"

namespace kalip {

class KeySequences {
 public:
  // An escape sequence longer than this is a flood, not a key: it is thrown
  // away up to its final byte.
  static constexpr std::size_t kMaxSequence = 64;

  // The sequence at p (n bytes) whose introducer ends at `start`; `alt`
  // when an Esc came before it. Returns the bytes used from p, or 0 when
  // the input ends inside it; with `force` the end is final and something
  // is always used.
  std::size_t csi(const std::uint8_t* p, std::size_t n, std::size_t start, bool force,
                  bool alt, bool protocol, std::vector<InputEvent>& out);
  std::size_t ss3(const std::uint8_t* p, std::size_t n, std::size_t start, bool force,
                  bool alt, bool protocol, std::vector<InputEvent>& out);

  bool in_flood() const { return flood_; }
  // Inside a flood: true when `b` belongs to it (then it is used); false
  // when the flood ended before it.
  bool flood_takes(std::uint8_t b);
  void end_flood() { flood_ = false; }

  std::vector<KeyReply> take_replies() { return replies_.take(); }

 private:
  static std::size_t linux_csi(const std::uint8_t* p, std::size_t n, std::size_t j,
                               bool force, bool alt, std::vector<InputEvent>& out);

  static std::size_t x10_mouse(std::size_t n, std::size_t j, bool force);

  KeyReplies replies_;
  bool flood_ = false;  // inside an over-long sequence, up to its end
};

}  // namespace kalip
