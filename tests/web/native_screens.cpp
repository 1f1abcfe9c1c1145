// The screens of the native build for a script of steps, for the browser
// test to compare the page with. The program runs on the fake terminal and
// clock; each step's keys are given at a wait, and the screen is taken at
// the step's checkpoint:
//   idle   the next wait for a key with no time limit
//   wait   the next wait of any kind (a result wait, a scrolling band)
//   shift  as idle, after a modifier key pressed alone
//   end    where the program ends
// Steps come one a line on standard input: mode, a tab, the keys with \r,
// \xHH and \\ escapes. The screens go to standard output as JSON: one array
// of 25 rows a step. With --cells, each step's screen as the page reads its
// own back: {"text": [25 rows], "cells": [25 rows of 80 {fg, bg, blink}],
// "cursor": {row, col, shown, shape}}. With --record, the record of the
// calculations instead: {"text": ..., "csv": ...}, the blocks as --record
// writes them.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "dies/main_menu.h"
#include "screens/screens.h"
#include "shell/loop.h"
#include "shell/record.h"
#include "terminal/model/cp857.h"
#include "terminal/model/run_time_error.h"
#include "terminal/testing/fake_terminal.h"
#include "tests/steps.h"

namespace {

using kalip::InputEvent;
using kalip::Key;
using kalip::Screen;
using kalip::Terminal;

using kalip::steps::Step;

struct Done {};

std::string json(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      r += buf;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

class ScriptTerminal : public Terminal {
 public:
  ScriptTerminal(kalip::testing::FakeClock& clock, std::vector<Step> steps)
      : clock_(clock), steps_(std::move(steps)) {}

  void present(const Screen& screen) override { shown_ = screen; }
  void beep() override {}

  Wake wait_input(std::int64_t deadline, std::vector<InputEvent>& out) override {
    if (deadline != kForever && deadline <= clock_.now) return {};  // a poll
    for (;;) {
      if (next_ == steps_.size()) throw Done{};
      const Step& step = steps_[next_];
      if (!given_) {
        given_ = true;
        if (step.mode == "shift") out.push_back(InputEvent::key_down());
        for (char c : kalip::cp857::text(step.keys))
          out.push_back(InputEvent::of(Key::ch(static_cast<std::uint8_t>(c))));
        return {};
      }
      if (step.mode == "wait" || (deadline == kForever && step.mode != "end")) {
        checkpoint();
        continue;
      }
      if (deadline == kForever) throw Done{};  // an end step that did not end
      clock_.now = deadline;  // time passes
      return {};
    }
  }

  // The program has ended: the screen it left is the end step's.
  void ended() {
    if (next_ < steps_.size() && given_ && steps_[next_].mode == "end") checkpoint();
  }
  std::size_t taken() const { return screens_.size(); }
  const std::vector<std::vector<std::string>>& screens() const { return screens_; }
  const std::vector<std::string>& cells() const { return cells_; }

 private:
  void checkpoint() {
    std::vector<std::string> rows;
    for (int r = 1; r <= Screen::kRows; ++r) rows.push_back(shown_.row_text(r));
    screens_.push_back(std::move(rows));
    cells_.push_back(cells_json(shown_));
    ++next_;
    given_ = false;
  }

  // The colours as the cells' attributes name them (the palette's entries),
  // the cursor where it shows: in the last column while a wrap is pending.
  static std::string cells_json(const Screen& s) {
    std::string j = "\"cells\": [";
    for (int r = 1; r <= Screen::kRows; ++r) {
      j += r > 1 ? ",\n[" : "\n[";
      for (int c = 1; c <= Screen::kCols; ++c) {
        const std::uint8_t a = s.at(r, c).attr;
        j += (c > 1 ? "," : "") + std::string("{\"fg\":") + std::to_string(a & 15) +
             ",\"bg\":" + std::to_string((a >> 4) & 7) + ",\"blink\":" + ((a & 128) ? "true" : "false") + "}";
      }
      j += "]";
    }
    const bool shown = s.cursor_visible;
    j += "],\n\"cursor\": {\"row\":" + std::to_string(s.row()) + ",\"col\":" +
         std::to_string(s.col() > Screen::kCols ? Screen::kCols : s.col()) + ",\"shown\":" +
         (shown ? "true" : "false") + ",\"shape\":" +
         (!shown ? "null" : s.cursor_shape == kalip::CursorShape::HalfBlock ? "\"halfblock\"" : "\"underline\"") +
         "}";
    return j;
  }

  kalip::testing::FakeClock& clock_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool given_ = false;
  Screen shown_;
  std::vector<std::vector<std::string>> screens_;
  std::vector<std::string> cells_;
};

class Blocks : public kalip::shell::RecordObserver {
 public:
  void calculated(const kalip::shell::Account& account) override {
    text += kalip::shell::text_block(account);
    csv += kalip::shell::csv_block(account);
  }
  std::string text, csv;
};

}  // namespace

int main(int argc, char** argv) {
  const bool record = argc > 1 && std::string(argv[1]) == "--record";
  const bool cells = argc > 1 && std::string(argv[1]) == "--cells";
  const std::vector<Step> steps = kalip::steps::read(std::cin);
  kalip::testing::FakeClock clock;
  ScriptTerminal terminal(clock, steps);
  Blocks blocks;
  try {
    kalip::Console console(terminal, clock);
    kalip::screens::Numbers numbers;
    kalip::shell::run(console, numbers, kalip::dies::main_menu(),
                      kalip::screens::Next::to(kalip::screens::Frame::Opening), &blocks);
  } catch (const kalip::ProgramEnd&) {
    terminal.ended();
  } catch (const Done&) {
  }
  if (record) {
    std::cout << "{\"text\": " << json(blocks.text) << ", \"csv\": " << json(blocks.csv) << "}\n";
    return terminal.taken() == steps.size() ? 0 : 1;
  }
  std::string out = "[";
  for (std::size_t k = 0; k < terminal.screens().size(); ++k) {
    const auto& rows = terminal.screens()[k];
    out += out.size() > 1 ? ",\n" : "\n";
    out += cells ? "{\"text\": [" : "[";
    for (std::size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + json(rows[i]);
    out += "]";
    if (cells) out += ", " + terminal.cells()[k] + "}";
  }
  std::cout << out << "\n]\n";
  if (terminal.taken() != steps.size()) {
    std::fprintf(stderr, "native_screens: %zu of %zu steps reached their checkpoint\n",
                 terminal.taken(), steps.size());
    return 1;
  }
  return 0;
}
