// The state machine of the screens: each screen draws, reads and names the
// next; one loop runs them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screens/screens.h"
#include "shell/record.h"

namespace kalip::shell {

// The way from the main menu to the screen running, as the loop went it:
// each menu shown on the way and the item chosen there. A record names a
// calculation by it.
class MenuPath {
 public:
  // `menu` is shown: the main menu starts the way again, a menu already on
  // it takes the way back to it, any other comes next.
  void shown(const screens::Menu& menu, const screens::Menu& main_menu);
  // Item `item` (from 0) of the menu shown last was chosen.
  void chose(std::size_t item);
  // The labels of the items chosen, the main menu's first.
  std::vector<std::string_view> labels() const;

 private:
  struct Step {
    const screens::Menu* menu;
    std::optional<std::size_t> item;
  };
  std::vector<Step> steps_;
};

// Draws and runs one screen and names the next one; Frame::MainMenu runs
// `main_menu`. A run-time error of a formula or a menu key comes out as
// RunTimeError. A menu's choice goes on `path`; a result screen, once
// drawn, is told to `observer`, named by `path`.
screens::Next run_screen(Console& console, screens::Numbers& numbers,
                         const screens::Menu& main_menu, const screens::Next& screen,
                         RecordObserver* observer = nullptr, MenuPath* path = nullptr);

// Runs screens from `start` until the program ends: the closing screen, or
// a run-time error (reported here). Always ends by throwing ProgramEnd.
[[noreturn]] void run(Console& console, screens::Numbers& numbers, const screens::Menu& main_menu,
                      screens::Next start = screens::Next::to(screens::Frame::Opening),
                      RecordObserver* observer = nullptr);

}  // namespace kalip::shell
