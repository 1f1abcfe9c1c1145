/*
 * Splits a terminal's byte stream into tokens, appends key events to the caller's vector and
 * queues the terminal's own answers apart for take_replies. Each decoding step returns how many
 * bytes it used, and 0 means the token is still incomplete. feed keeps such a tail in pending_ and
 * retries it from its first byte when more arrives, so a step must push nothing before returning
 * 0. The caller has to run expire once deadline passes, or a lone Esc stays held until the next
 * feed.
 */
#include "terminal/key_decoder.h"

#include <algorithm>

#include "terminal/cp857.h"
#include "terminal/key_forms.h"
#include "terminal/key_table.h"

namespace kalip {

namespace {

using keytable::Intro;
using namespace keyform;

constexpr std::uint8_t kEsc = 27;

}  // namespace

void KeyDecoder::feed(const std::uint8_t* data, std::size_t n,
                      std::int64_t now_us, std::vector<InputEvent>& out) {
  // Stale bytes are resolved before the new ones join them; otherwise an old lone Esc followed
  // much later by "a" would be read as Alt+a.
  if (deadline() != kNoDeadline && now_us >= deadline()) expire(now_us, out);
  if (n == 0) return;
  // Set after the empty-input return, so a feed of zero bytes does not push the deadline back.
  pending_since_ = now_us;
  const bool fresh = pending_.empty();
  if (!fresh) pending_.insert(pending_.end(), data, data + n);
  const std::uint8_t* p = fresh ? data : pending_.data();
  const std::size_t size = fresh ? n : pending_.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t used = step(p + i, size - i, false, out);
    if (used == 0) break;  // cut short: wait for more
    i += used;
  }
  if (fresh) {
    pending_.assign(data + i, data + n);
  } else {
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::int64_t KeyDecoder::deadline() const {
  // A flood being discarded holds no bytes but still needs a deadline, since otherwise discarding_
  // could outlast a sequence whose final byte never comes.
  if (pending_.empty() && !discarding_) return kNoDeadline;
  return pending_since_ + kEscTimeoutUs;
}

void KeyDecoder::expire(std::int64_t now_us, std::vector<InputEvent>& out) {
  const std::int64_t due = deadline();
  if (due == kNoDeadline || now_us < due) return;
  std::size_t i = 0;
  while (i < pending_.size()) {
    const std::size_t used =
        step(pending_.data() + i, pending_.size() - i, true, out);
    // Guarantees progress: a result of 0 would otherwise loop here forever.
    i += std::max<std::size_t>(used, 1);
  }
  pending_.clear();
  discarding_ = false;
}

// Swapping empties the queue, so each reply is handed out once.
std::vector<KeyDecoder::Reply> KeyDecoder::take_replies() {
  std::vector<Reply> r;
  r.swap(replies_);
  return r;
}

// The flag is read while decoding, so a sequence held back across this call is decoded under the
// new setting.
void KeyDecoder::set_keyboard_protocol(bool on) { protocol_ = on; }

// Decodes the token at p (n > 0 bytes available). Returns the bytes used,
// or 0 when the input ends inside it; with `force` the end is final and
// something is always used.
std::size_t KeyDecoder::step(const std::uint8_t* p, std::size_t n, bool force,
                             std::vector<InputEvent>& out) {
  const std::uint8_t b = p[0];
  if (discarding_) {
    // Parameter and intermediate bytes of the flood are swallowed one at a time. A byte outside
    // 0x20..0x7E, such as a new ESC, ends the discarding and is decoded normally below.
    if (b >= 0x20 && b <= 0x3F) return 1;
    discarding_ = false;
    if (b >= 0x40 && b <= 0x7E) return 1;  // the flood's final byte
  }
  if (b == kEsc) return escape(p, n, force, out);
  if (b < 0x80) {
    out.push_back(plain_byte(b));
    return 1;
  }
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p, n, cp);
  if (len < 0) return 1;
  if (len == 0) return force ? n : 0;
  if (auto k = text_key(cp)) out.push_back(*k);
  return static_cast<std::size_t>(len);
}

std::size_t KeyDecoder::escape(const std::uint8_t* p, std::size_t n,
                               bool force, std::vector<InputEvent>& out) {
  if (n == 1) {
    if (!force) return 0;
    out.push_back(esc(false));
    return 1;
  }
  const std::uint8_t c = p[1];
  if (c == '[') return csi(p, n, 2, force, false, out);
  if (c == 'O') return ss3(p, n, 2, force, false, out);
  if (c == kEsc) {
    // Esc Esc: Alt+Esc, or Alt with the sequence that follows.
    if (n == 2) {
      if (!force) return 0;
      out.push_back(esc(true));
      return 2;
    }
    if (p[2] == '[') return csi(p, n, 3, force, true, out);
    if (p[2] == 'O') return ss3(p, n, 3, force, true, out);
    // Only the two Escs are used; the third byte is decoded as a token of its own.
    out.push_back(esc(true));
    return 2;
  }
  if (c < 0x80) {
    out.push_back(alt_byte(c));
    return 2;
  }
  char32_t cp = 0;
  const int len = cp857::decode_utf8(p + 1, n - 1, cp);
  if (len == 0) return force ? n : 0;
  if (len < 0) {
    out.push_back(ch(kEsc));  // the broken byte after it is dropped next
    return 1;
  }
  out.push_back(ext(scan::kAltOther));
  return 1 + static_cast<std::size_t>(len);
}

std::size_t KeyDecoder::csi(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  if (j == n) {
    if (!force) return 0;
    if (!alt) out.push_back(ext(scan::kAltOther));  // Alt+[
    return n;
  }
  if (p[j] == '[') {
    // The Linux console's F1..F5: CSI [ A .. E.
    if (j + 1 == n) return force ? n : 0;
    const std::uint8_t f = p[j + 1];
    // The offending byte is left unused, so an ESC here can start the next sequence.
    if (f < 0x40 || f > 0x7E) return j + 1;
    Mods m;
    m.alt = alt;
    if (const auto* row = keytable::find(Intro::Linux, static_cast<char>(f), 0))
      row_key(*row, 0, m, Params{}, out);
    return j + 2;
  }
  std::uint8_t marker = 0;
  if (p[j] >= '<' && p[j] <= '?') marker = p[j++];
  const std::size_t params_begin = j;
  for (;;) {
    // Tested before the end-of-input check, so an unfinished sequence is never held at 64 bytes or
    // more. A final byte at index 63 still decodes; at index 64 the sequence counts as a flood.
    if (j >= kMaxSequence) {
      discarding_ = true;  // a flood: throw it away up to its final byte
      return j;
    }
    if (j == n) return force ? n : 0;
    const std::uint8_t c = p[j];
    // '$' lies inside 0x20..0x3F, so it must be caught before the range test. After a marker it
    // stays an ordinary intermediate, and CSI ?2026;2$y is consumed through its y.
    if (c == '$' && marker == 0) break;  // rxvt's Shift form, CSI 2$
    if (c >= 0x20 && c <= 0x3F) {
      ++j;
      continue;
    }
    break;
  }
  const std::uint8_t final = p[j];
  if (final != '$' && (final < 0x40 || final > 0x7E)) {
    return j;  // no sequence; the byte that broke it is decoded afresh
  }
  const Params params(p + params_begin, p + j);
  csi_key(marker, params, final, alt, out);
  return j + 1;
}

std::size_t KeyDecoder::ss3(const std::uint8_t* p, std::size_t n,
                            std::size_t start, bool force, bool alt,
                            std::vector<InputEvent>& out) {
  std::size_t j = start;
  while (j < n && j - start < 2 && p[j] >= '0' && p[j] <= '9') ++j;
  if (j == n) {
    if (!force) return 0;
    // j is 2 only when a single Esc came before the O and no digits followed.
    if (j == 2) out.push_back(ext(scan::alt_letter('O')));  // Alt+O
    return n;
  }
  const std::uint8_t f = p[j];
  if (f < 0x40 || f > 0x7E) {
    if (j == 2) {
      out.push_back(ext(scan::alt_letter('O')));
      return 2;
    }
    return j;
  }
  // Digits before the final byte carry the modifiers: ESC O 5 P gives 5, while ESC O P keeps the
  // default 1.
  long mod_value = 1;
  for (std::size_t k = start; k < j; ++k) {
    if (k == start) mod_value = 0;
    mod_value = mod_value * 10 + (p[k] - '0');
  }
  Mods m = mods_of(mod_value, protocol_);
  m.alt = m.alt || alt;
  if (const auto* row = keytable::find(Intro::Ss3, static_cast<char>(f), 0))
    row_key(*row, 0, m, Params{}, out);
  return j + 1;  // anything else: no known key, dropped
}

void KeyDecoder::csi_key(std::uint8_t marker, const Params& params,
                         std::uint8_t final_byte, bool alt,
                         std::vector<InputEvent>& out) {
  if (marker == '?') {
    if (final_byte == 'u') {
      replies_.push_back(Reply{Reply::Kind::KeyboardFlags,
                               static_cast<int>(params.value(0, 0, 0))});
    } else if (final_byte == 'c') {
      replies_.push_back(Reply{Reply::Kind::DeviceAttributes, 0});
    }
    return;
  }
  if (marker != 0 || !params.ok) return;  // mouse reports and the like
  // CSI 24;80R is taken as a position, but CSI 1;5R goes on to the key lookup, because xterm sends
  // F3 with modifiers in that shape.
  if (final_byte == 'R' && params.fields == 2 && params.value(0) > 1 && params.value(1) > 0) {
    replies_.push_back(Reply{Reply::Kind::CursorPosition, static_cast<int>(params.value(0)),
                             static_cast<int>(params.value(1))});
    return;
  }
  // The second field is mods:event, with the event defaulting to 1. CSI 97;5:3u carries event 3
  // and yields no key.
  const long event = params.value(1, 1, 1);
  if (event != 1 && event != 2) return;  // a release gives nothing
  const long mod_value = params.value(1, 0, 1);
  Mods m = mods_of(mod_value, protocol_);
  m.alt = m.alt || alt;
  char final = static_cast<char>(final_byte);
  std::uint8_t form_mods = 0;
  // Runs before the lookup because it may change both the final byte and the modifiers that the
  // lookup and the event rely on.
  keytable::numbered_alias(final, form_mods);
  m = with(m, form_mods);
  if (final == 'u' && !protocol_) return;
  const long number = params.value(0, 0, 0);
  const keytable::Row* row = keytable::find(Intro::Csi, final, number);
  if (row == nullptr) {
    // The table has first say; only a CSI u code without a row is treated as a character.
    if (final == 'u') protocol_char(number, m, params, out);
    return;  // paste markers, focus reports, unknown numbers: no key
  }
  // Tests the modifier value sent in the sequence, so an Alt that came from a leading Esc does not
  // satisfy it.
  if (row->needs_mods && mod_value < 2) return;
  row_key(*row, number, m, params, out);
}

}  // namespace kalip
