// Turns the bytes a terminal sends into keys. Knows nothing of I/O or of
// clocks: the caller passes the time in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/keys.h"

namespace kalip::keyform {
struct Params;
}

namespace kalip {

class KeyDecoder {
 public:
  // A lone Esc is the Esc key once this long has passed with no more bytes.
  static constexpr std::int64_t kEscTimeoutUs = 35'000;
  // Once a sequence or a string has begun (ESC [, ESC O, ESC ], a C1
  // introducer, the first bytes of a UTF-8 character), its end may come
  // this much later: over a slow line the pieces of one report are far
  // apart, and a piece taken for keys would type its bytes.
  static constexpr std::int64_t kSequenceTimeoutUs = 1'000'000;
  static constexpr std::int64_t kNoDeadline = -1;
  // An escape sequence longer than this is a flood, not a key: it is thrown
  // away up to its final byte.
  static constexpr std::size_t kMaxSequence = 64;

  // Decodes a burst of bytes that arrived at `now_us`. Bytes held back from
  // an earlier call whose deadline has passed are resolved first.
  void feed(const std::uint8_t* data, std::size_t n, std::int64_t now_us,
            std::vector<InputEvent>& out);
  // When the bytes held back (a lone Esc, a sequence or string cut short)
  // must be resolved, or kNoDeadline: kEscTimeoutUs after the last bytes
  // for a lone Esc (or Esc Esc), kSequenceTimeoutUs for anything begun.
  // Under the keyboard protocol the Esc key comes as CSI 27 u, so there a
  // lone ESC byte has begun a sequence too.
  std::int64_t deadline() const;
  // Resolves what is held back once the deadline has passed (earlier it
  // does nothing): a lone Esc gives the Esc key, Esc Esc gives Alt+Esc,
  // Esc with "[", "O" or a string introducer alone gives that Alt key (none
  // of these under the keyboard protocol); a character cut short gives the
  // unknown key; any other sequence or string cut short is dropped.
  void expire(std::int64_t now_us, std::vector<InputEvent>& out);
  // Number of bytes held back; never more than about kMaxSequence. The
  // bodies of terminal strings (OSC, DCS, SOS, PM, APC) are thrown away as
  // they come, however long, and never held.
  std::size_t held_back() const { return pending_.size(); }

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
  std::size_t step(const std::uint8_t* p, std::size_t n, bool force,
                   std::vector<InputEvent>& out);
  std::size_t escape(const std::uint8_t* p, std::size_t n, bool force,
                     std::vector<InputEvent>& out);
  std::size_t csi(const std::uint8_t* p, std::size_t n, std::size_t start,
                  bool force, bool alt, std::vector<InputEvent>& out);
  std::size_t ss3(const std::uint8_t* p, std::size_t n, std::size_t start,
                  bool force, bool alt, std::vector<InputEvent>& out);
  std::size_t c1(const std::uint8_t* p, std::size_t n, std::size_t start,
                 char32_t control, bool force, std::vector<InputEvent>& out);
  std::size_t string_body(const std::uint8_t* p, std::size_t n, bool force,
                          std::vector<InputEvent>& out);
  bool lone_esc() const;
  void reply(const keyform::Params& params, std::uint8_t final_byte);

  std::vector<std::uint8_t> pending_;
  std::int64_t pending_since_ = 0;
  std::vector<Reply> replies_;
  bool protocol_ = false;
  bool discarding_ = false;  // inside an over-long sequence, up to its end
  bool in_string_ = false;   // inside OSC, DCS, SOS, PM or APC, up to its end
};

}  // namespace kalip
