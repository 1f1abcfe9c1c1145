// One whole walk through the program on the fake terminal: the opening
// screen, every item of every menu, each calculation with a plausible value
// for each prompt, and the closing screen; every frame presented is kept.
// Shared by the renderer comparison and the tests of where the cursor is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dies/main_menu.h"
#include "screens/screens.h"
#include "shell/loop.h"
#include "terminal/model/run_time_error.h"
#include "terminal/testing/fake_terminal.h"

namespace kalip::walk {

// A plausible value for each number, so that every formula can be worked.
inline const char* value_for(screens::Num n) {
  using screens::Num;
  switch (n) {
    case Num::MenuChoice: return "1.2";
    case Num::ShearStrength: return "32";
    case Num::SheetThickness: return "2.5";
    case Num::SecondSheetThickness: return "1.5";
    case Num::Edge1: return "40";
    case Num::Edge2: return "30";
    case Num::Edge3: return "20";
    case Num::Edge4: return "15";
    case Num::Edge5: return "10";
    case Num::TotalEdge: return "115";
    case Num::KnownCuttingForce: return "8000";
    case Num::ElasticModulus: return "21000";
    case Num::MomentOfInertia: return "1250";
    case Num::TensileStrength: return "42";
    case Num::DrawnHeight: return "30";
    case Num::DrawnDiameter: return "60";
    case Num::FirstDiameter: return "120";
    case Num::SecondDiameter: return "80";
    case Num::DrawingCoefficient: return "0.55";
    case Num::ShortSide: return "40";
    case Num::CornerRadius: return "5";
    case Num::CrankSpeed: return "40";
    case Num::DrawingDistance: return "30";
    case Num::Stroke: return "120";
    default: return "25";
  }
}

// Keys come one at a time, a fifth of a second apart, as a person types:
// every keystroke is a frame of its own.
struct Typist {
  testing::FakeTerminal& t;
  std::int64_t at;
  void keys(std::string_view s) {
    for (char c : s) {
      at += 200'000;
      t.keys(std::string(1, c), at);
    }
  }
};

// Every item of `m`, each calculation with its values, and back.
inline void walk_menu(Typist& t, const screens::Menu& m) {
  const int n = static_cast<int>(m.choices.size());
  for (int k = 1; k < n; ++k) {
    const screens::Next& next = m.choices[static_cast<std::size_t>(k - 1)];
    t.keys(std::string(1, static_cast<char>('0' + k)));
    if (next.kind == screens::Next::Kind::Menu) {
      walk_menu(t, *next.menu);
    } else if (next.kind == screens::Next::Kind::Input) {
      for (const screens::Prompt& p : next.calc->prompts) {
        t.keys(value_for(p.target));
        t.keys("\r");
      }
      // The result stays for a few seconds, then the next menu key.
      t.at += 3'000'000;
    }
  }
  t.keys(std::string(1, static_cast<char>('0' + n)));  // back
}

struct Recorded {
  std::vector<Screen> frames;
  int status = 0;  // the program's exit status; -2 when the keys ran out
};

// The walk from the opening screen to the end. `still`: nothing on the
// screen moves by itself.
inline Recorded record_walk(bool still = false) {
  testing::FakeClock clock;
  testing::FakeTerminal term(clock);
  term.record_frames = true;
  Console console(term, clock);
  console.screen().still = still;
  screens::Numbers numbers;

  // The opening band scrolls for three seconds, the closing one for two.
  Typist typist{term, clock.now + 3'000'000};
  typist.keys(" ");
  walk_menu(typist, dies::main_menu());  // ends with the closing item
  typist.at += 2'000'000;
  typist.keys(" ");
  Recorded r;
  r.status = -1;
  try {
    shell::run(console, numbers, dies::main_menu());
  } catch (const ProgramEnd& end) {
    r.status = end.status;
  } catch (const testing::ScriptExhausted&) {
    r.status = -2;
  }
  r.frames = std::move(term.frames);
  return r;
}

}  // namespace kalip::walk
