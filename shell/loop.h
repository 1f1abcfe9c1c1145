// The state machine of the screens: each screen draws, reads and names the
// next; one loop runs them.
#pragma once

#include "console/console.h"
#include "screens/screens.h"
#include "shell/record.h"

namespace kalip::shell {

// Draws and runs one screen and names the next one; Frame::MainMenu runs
// `main_menu`. A run-time error of a formula or a menu key comes out as
// RunTimeError. A result screen, once drawn, is told to `observer`.
screens::Next run_screen(Console& console, screens::Numbers& numbers,
                         const screens::Menu& main_menu, const screens::Next& screen,
                         RecordObserver* observer = nullptr);

// Runs screens from `start` until the program ends: the closing screen, or
// a run-time error (reported here). Always ends by throwing ProgramEnd.
[[noreturn]] void run(Console& console, screens::Numbers& numbers, const screens::Menu& main_menu,
                      screens::Next start = screens::Next::to(screens::Frame::Opening),
                      RecordObserver* observer = nullptr);

}  // namespace kalip::shell
