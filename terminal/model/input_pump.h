// The one wait loop of every back end. The back end says how to read the
// input that is there and how to block for at most some milliseconds; the
// program's clock says the time. The pump merges the wait's deadline with
// the back end's own, rounds to milliseconds, and past the deadline takes
// what is there once without waiting.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/model/keys.h"
#include "terminal/model/terminal.h"

namespace kalip {

// A back end's input, as the pump drives it.
class InputSource {
 public:
  // What the back end saw to before a look at the input.
  enum class Check : std::uint8_t {
    Go,      // nothing: the wait goes on
    Return,  // the wait ends once what is there has been taken (a redraw)
    Stop,    // the wait ends at once (the program must end, the screen no
             // longer fits)
  };

  virtual ~InputSource() = default;

  // Called before each look at the input (signals, the terminal's size).
  virtual Check check() { return Check::Go; }
  // Reads what has come, without waiting, and appends its keys to `out`;
  // `now_us` is when it was read.
  virtual void read(std::int64_t now_us, std::vector<InputEvent>& out) = 0;
  // Appends the keys held back until now whose time is up by `now_us` (a
  // lone Esc not yet told from the start of a sequence).
  virtual void expire(std::int64_t now_us, std::vector<InputEvent>& out) {
    (void)now_us;
    (void)out;
  }
  // When the back end next wants a look without input (its held-back keys,
  // its own looks at the window size); Terminal::kForever for never.
  virtual std::int64_t deadline(std::int64_t now_us) const {
    (void)now_us;
    return Terminal::kForever;
  }
  // Blocks until input may be there (only with `input`: without, the
  // caller has no room for more), `ms` milliseconds have passed (-1: no
  // limit) or something the back end must see to came (a signal, the
  // terminal's end). Never called with 0.
  virtual void block(int ms, bool input) = 0;
};

class InputPump {
 public:
  InputPump(InputSource& source, Clock& clock) : source_(source), clock_(clock) {}

  // Waits until keys have come, `deadline_us` (monotonic microseconds,
  // Terminal::kForever for none) has passed, or the source's check ends the
  // wait, and appends the keys to `out`. A deadline already past takes what
  // is there, without waiting. Returns the last check. Events already in
  // `out` are keys the caller has no room for yet: no more input is read
  // meanwhile (the back end's own buffer holds it, so nothing typed is
  // lost), and the wait ends at the deadline or by the check.
  InputSource::Check wait(std::int64_t deadline_us, std::vector<InputEvent>& out);

  // The block's limit from `now_us` to `target_us`: whole milliseconds
  // rounded up, so that the block never ends before the target; -1 for
  // Terminal::kForever.
  static int timeout_ms(std::int64_t target_us, std::int64_t now_us);

 private:
  InputSource& source_;
  Clock& clock_;
};

}  // namespace kalip
