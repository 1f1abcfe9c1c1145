// Turns the bytes a terminal sends into keys. Knows nothing of I/O or of
// clocks: the caller passes the time in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/keys.h"

namespace kalip {

class KeyDecoder {
 public:
  // A lone Esc is the Esc key once this long has passed with no more bytes.
  static constexpr std::int64_t kEscTimeoutUs = 35'000;
  static constexpr std::int64_t kNoDeadline = -1;

  // Decodes a burst of bytes that arrived at `now_us`.
  void feed(const std::uint8_t* data, std::size_t n, std::int64_t now_us,
            std::vector<InputEvent>& out);
  // When the bytes held back (a lone Esc, a sequence cut short) must be
  // resolved, or kNoDeadline.
  std::int64_t deadline() const;
  // Resolves what is held back once the deadline has passed.
  void expire(std::int64_t now_us, std::vector<InputEvent>& out);

  // Answers of the terminal to the start-up queries, which are not keys:
  // the keyboard protocol's flags (CSI ? flags u) and the primary device
  // attributes (CSI ? ... c).
  struct Reply {
    enum class Kind : std::uint8_t { KeyboardFlags, DeviceAttributes } kind;
    int value = 0;  // the flags, for KeyboardFlags
  };
  std::vector<Reply> take_replies();

  // While on, key reports of the keyboard protocol that reports every key
  // (CSI code;mods:event u and friends) are decoded, and key releases give
  // nothing. The modifier keys alone give key-down events.
  void set_keyboard_protocol(bool on);

 private:
  std::vector<std::uint8_t> pending_;
  std::int64_t pending_since_ = 0;
  std::vector<Reply> replies_;
  bool protocol_ = false;
};

}  // namespace kalip
