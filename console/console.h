// The console operations the screens use for keys and waiting, on top of the
// cell screen, the terminal and the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/model/keys.h"
#include "terminal/model/screen.h"
#include "terminal/model/terminal.h"

namespace kalip {

class Console {
 public:
  Console(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  KeyQueue& queue() { return queue_; }
  Clock& clock() { return clock_; }

  void present() { terminal_.present(screen_); }
  void beep() { terminal_.beep(); }

  std::string date_text() { return kalip::date_text(clock_.local_now()); }
  std::string time_text() { return kalip::time_text(clock_.local_now()); }

  // Waits until the queue holds a key and takes it.
  Key read_key();
  // The single-key read: one character; code 0 for any extended key.
  std::string single_key_read();
  // Never waits: "" for an empty queue (and for Ctrl+Break, which it takes
  // out), one character for a character key, code 0 and the scan code for
  // an extended key.
  std::string key_poll();
  // Returns after n seconds counted in 18.2 Hz ticks (182 for 10 s), or at
  // the first new key-down event; takes nothing from the queue. Input that
  // was already pending when it began does not end it. Time the terminal
  // stood still (it could not show the screen) does not count.
  void timed_wait(int seconds);
  // A fixed pause; keys typed meanwhile go to the queue.
  void pause_us(std::int64_t us);
  // Takes whatever input is pending into the queue, without waiting.
  void take_pending();
  // Throws away the keys typed ahead: the queue and those waiting for room
  // in it (what the terminal has not been read of yet comes as new keys).
  void drop_typed_ahead();
  // Waits until a new key enters the queue (a key-down event alone does not
  // count), and leaves it there. With the queue full it returns at once:
  // no key could enter it.
  void wait_new_key();

  // The tick arithmetic of the timed wait, for tests: the number of ticks
  // for n seconds, and the monotonic deadline of a wait begun at `now_us`.
  static int wait_ticks(int seconds);
  static std::int64_t wait_deadline(std::int64_t now_us, int seconds);

 private:
  // One wait of the terminal: presents again when it asks for a redraw,
  // ends the program when it says so. Returns how long the terminal stood
  // still (it could not show the screen), by which timed waits are longer.
  std::int64_t wait(std::int64_t deadline_us);
  // Moves events into the queue as far as it has room; the keys beyond
  // stay in `events_`, in order, and the terminal reads nothing more until
  // they are in. Tells whether any key or key-down came with the last wait.
  bool take(bool* new_key = nullptr);

  Terminal& terminal_;
  Clock& clock_;
  Screen screen_;
  KeyQueue queue_;
  std::vector<InputEvent> events_;
  std::size_t fresh_from_ = 0;  // events_ from here on came with the last wait
};

}  // namespace kalip
