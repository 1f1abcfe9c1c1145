/*
 * Runs the program as a loop over Next values: run_screen runs the screen one value names and
 * returns the value for the following one. Along the way MenuPath keeps the menus passed and the
 * items picked, and a result's record takes its labels from it. The loop has no exit of its own,
 * so a run ends by an exception.
 */
#include "shell/loop.h"

#include "terminal/model/run_time_error.h"
#include "shell/error_report.h"
#include "shell/pieces.h"

namespace kalip::shell {

using namespace screens;  // the tables this layer runs

// Menus are told apart by address, so a table must stay in place while the path holds it. With
// main, A and B on the path, showing A again cuts it to main and A and forgets A's item.
void MenuPath::shown(const Menu& menu, const Menu& main_menu) {
  if (&menu == &main_menu) steps_.clear();
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    if (steps_[k].menu == &menu) {
      steps_.resize(k + 1);
      steps_[k].item.reset();
      return;
    }
  }
  steps_.push_back({&menu, std::nullopt});
}

void MenuPath::chose(std::size_t item) {
  if (!steps_.empty()) steps_.back().item = item;
}

std::vector<std::string_view> MenuPath::labels() const {
  std::vector<std::string_view> labels;
  for (const Step& s : steps_) {
    if (!s.item) break;
    // Item k's line follows the top rule and k items with a rule after each.
    const std::size_t line = 2 * *s.item + 1;
    if (line >= s.menu->items.size()) break;
    labels.push_back(s.menu->items[line].label);
  }
  return labels;
}

namespace {

Next menu(Console& console, Numbers& numbers, const Menu& menu, const Menu& main_menu,
          MenuPath* path) {
  if (path) path->shown(menu, main_menu);
  const Chosen chosen = menu_screen(console, numbers, menu);
  // A key that matched no item leaves this step without one, and labels() would stop there.
  if (path && chosen.item) path->chose(*chosen.item);
  return chosen.next;
}

}  // namespace

Next run_screen(Console& console, Numbers& numbers, const Menu& main_menu, const Next& screen,
                RecordObserver* observer, MenuPath* path) {
  switch (screen.kind) {
    case Next::Kind::Frame:
      switch (screen.frame) {
        case Frame::Opening: return opening_screen(console);
        case Frame::MainMenu: return menu(console, numbers, main_menu, main_menu, path);
        case Frame::Closing: closing_screen(console);
      }
      break;
    case Next::Kind::Menu: return menu(console, numbers, *screen.menu, main_menu, path);
    case Next::Kind::Input: return input_screen(console, numbers, *screen.calc);
    case Next::Kind::Result:
      if (!observer) return result_screen(console, numbers, *screen.calc);
      // The callback runs within this call, so its captured references stay valid. A formula that
      // throws leaves the box unfinished, and the observer is then not told.
      return result_screen(console, numbers, *screen.calc, [&](std::span<const float> values) {
        const std::vector<std::string_view> chosen =
            path ? path->labels() : std::vector<std::string_view>{};
        observer->calculated(
            account_of(chosen, *screen.calc, numbers, values, console.clock().local_now()));
      });
    // End draws nothing: it leaves the switch for the present and the status 0 below.
    case Next::Kind::End: break;
  }
  console.present();
  throw ProgramEnd{0};
}

void run(Console& console, Numbers& numbers, const Menu& main_menu, Next start,
         RecordObserver* observer) {
  MenuPath path;
  try {
    // One screen at a time: each names the next, nothing nests.
    for (Next n = start;;) n = run_screen(console, numbers, main_menu, n, observer, &path);
  } catch (const RunTimeError& error) {
    error_report(console, error);
  }
}

}  // namespace kalip::shell
