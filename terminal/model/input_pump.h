// The one wait loop of every back end. The back end says how to read the
// input that is there and how to block for at most some milliseconds; the
// program's clock says the time; what the wait is for says, before and
// after each look at the input, whether it is over. The pump merges the
// wait's deadline with the back end's own and with what the wait wants,
// rounds to milliseconds, and past the deadline takes what is there once
// without waiting. The waits for keys, for the terminal's answers at
// start-up, for a window to grow and behind the size notice are all this
// loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/model/keys.h"
#include "terminal/model/terminal.h"

namespace kalip {

// A back end's input, as the pump drives it.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // The program must end (the terminal went away, an ending signal came):
  // every wait ends at once. Looked at before each look at the input.
  virtual bool ended() const { return false; }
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

// What the look before which it is asked is to do.
enum class Verdict : std::uint8_t {
  KeepWaiting,
  EndAfterThisLook,  // what is there is taken, then the wait ends (a redraw)
  EndNow,            // the wait ends with what is there left unread
};

// What a wait is for, besides its deadline.
class Awaited {
 public:
  virtual ~Awaited() = default;
  // Before each look at the input: sees to what came besides input
  // (signals, a change of size) and says whether the wait goes on.
  virtual Verdict before_look() { return Verdict::KeepWaiting; }
  // After each look, at `now_us`: `out` from `first` holds the keys that
  // came in this wait. True when what the wait is for came; by default any
  // key is.
  virtual bool after_look(std::int64_t now_us, std::vector<InputEvent>& out, std::size_t first) {
    (void)now_us;
    return out.size() > first;
  }
  // When the wait next wants a look without input; Terminal::kForever for
  // never.
  virtual std::int64_t deadline(std::int64_t now_us) const {
    (void)now_us;
    return Terminal::kForever;
  }
};

// How a wait ended.
enum class WaitEnd : std::uint8_t {
  Came,     // what it was for (or the look its verdict asked for)
  TimeUp,   // its deadline passed
  Stopped,  // at once: its verdict, or the program must end
};

class InputPump {
 public:
  InputPump(InputSource& source, Clock& clock) : source_(source), clock_(clock) {}

  // Waits until `awaited` says it is over, `deadline_us` (monotonic
  // microseconds, Terminal::kForever for none) has passed or the program
  // must end, and appends the keys that came to `out`. A deadline already
  // past takes what is there, without waiting. Events already in `out` are
  // keys the caller has no room for yet: no more input is read meanwhile
  // (the back end's own buffer holds it, so nothing typed is lost).
  WaitEnd wait_until(std::int64_t deadline_us, Awaited& awaited, std::vector<InputEvent>& out);
  // The same until a key comes.
  WaitEnd wait(std::int64_t deadline_us, std::vector<InputEvent>& out);

  // The block's limit from `now_us` to `target_us`: whole milliseconds
  // rounded up, so that the block never ends before the target; -1 for
  // Terminal::kForever.
  static int timeout_ms(std::int64_t target_us, std::int64_t now_us);

  // The clock the waits keep.
  Clock& clock() const { return clock_; }

 private:
  InputSource& source_;
  Clock& clock_;
};

}  // namespace kalip
