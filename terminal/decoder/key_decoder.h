// Turns the bytes a terminal sends into keys. Knows nothing of I/O or of
// clocks: the caller passes the time in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/decoder/key_scanner.h"
#include "terminal/model/keys.h"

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
  static constexpr std::size_t kMaxSequence = KeyScanner::kMaxSequence;

  // Decodes a burst of bytes that arrived at `now_us`. Bytes held back from
  // an earlier call whose deadline has passed are resolved first.
  void feed(const std::uint8_t* data, std::size_t n, std::int64_t now_us,
            std::vector<InputEvent>& out);
  // When the bytes held back (a lone Esc, a sequence or string cut short)
  // must be resolved, or kNoDeadline: kEscTimeoutUs after the last bytes
  // for a lone Esc (or Esc Esc), kSequenceTimeoutUs for anything begun.
  // Under the keyboard protocol the Esc key comes as CSI 27 u, so there a
  // lone ESC byte has begun a sequence too; so it has while answers are
  // awaited.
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

  // While on, answers to queries are awaited: a lone ESC byte may begin
  // one and waits as long as any begun sequence does (over a slow line an
  // answer's ESC may come well before the rest). Off again, a lone ESC
  // still held is the Esc key once its short wait from its arrival is up.
  void set_awaiting_answers(bool on) { awaiting_answers_ = on; }
  bool awaiting_answers() const { return awaiting_answers_; }

  // The terminal's answers to the start-up queries since the last call.
  using Reply = KeyReply;
  std::vector<Reply> take_replies();

  // While on, key reports of the keyboard protocol that reports every key
  // (CSI code;mods:event u and friends) are decoded, and key releases give
  // nothing. The modifier keys alone give key-down events.
  void set_keyboard_protocol(bool on);

 private:
  bool lone_esc() const;

  KeyScanner scanner_;
  std::vector<std::uint8_t> pending_;  // a token cut short, up to its end
  std::int64_t pending_since_ = 0;
  bool awaiting_answers_ = false;
};

}  // namespace kalip
