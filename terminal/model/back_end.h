// What every back end does alike besides its input: beeps kept on the
// program's clock (a flood of refused keys gives one every tenth of a
// second, sounded when the back end next writes or waits), and the pause
// behind the size notice, where every key is refused with a beep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terminal/model/beep_gate.h"
#include "terminal/model/input_pump.h"
#include "terminal/model/terminal.h"

namespace kalip {

class BackEnd : public Terminal {
 public:
  void beep() final { beep_.ask(clock_.now_us()); }

 protected:
  explicit BackEnd(Clock& clock) : clock_(clock) {}

  // True once for each beep to sound now.
  bool beep_due() { return beep_.take(); }
  // Each key among `events` from `first` on is refused with a beep; all
  // of them are taken out.
  void refuse(std::vector<InputEvent>& events, std::size_t first = 0);

  // The wait behind the size notice: every key that comes is refused, and
  // the wait ends once over() says the screen can be shown (or the program
  // must end).
  class Pause : public Awaited {
   public:
    explicit Pause(BackEnd& back_end) : back_end_(back_end) {}
    // Looked at before and after each look at the input.
    virtual bool over() = 0;
    Verdict before_look() override { return over() ? Verdict::EndNow : Verdict::KeepWaiting; }
    bool after_look(std::int64_t now_us, std::vector<InputEvent>& out, std::size_t first) final;

   private:
    BackEnd& back_end_;
  };
  // Runs `pause` on `pump`; how long it stood still.
  std::int64_t stand_still(InputPump& pump, Pause& pause);

  Clock& clock_;

 private:
  BeepGate beep_;
};

}  // namespace kalip
