#include "shell/pieces.h"

#include <unordered_map>

#include "terminal/model/run_time_error.h"
#include "terminal/model/cp857.h"
#include "shell/line_input.h"
#include "numbers/number.h"

namespace kalip::shell {

using namespace screens;  // the tables this layer runs

namespace {
// Where the result screen's boxes and the selection prompt begin.
constexpr int kColumn = 26;
constexpr int kPromptCursorColumn = 40;  // inside the prompt text, not between the brackets

void print_at(Screen& s, int row, int col, std::string_view text) {
  s.move(row, col);
  s.print(text, true);
}

void header_at(Console& console, int row) {
  Screen& s = console.screen();
  print_at(s, row, 68, console.date_text());
  print_at(s, row + 1, 69, console.time_text());
}
}  // namespace

std::string_view screen_text(const char* utf8) {
  // Keyed by the literal's address: the tables hold a fixed set of literals,
  // so this fills once and then only looks up.
  static std::unordered_map<const char*, std::string> cache;
  // The address must keep meaning the same text: a reused buffer would get its first conversion
  // back. Rehashing doesn't move the stored strings, so views handed out earlier stay valid.
  auto it = cache.find(utf8);
  if (it == cache.end()) it = cache.emplace(utf8, cp857::text(utf8)).first;
  return it->second;
}

void screen_header(Console& console) { header_at(console, 2); }

void result_header(Console& console) { header_at(console, 4); }

void notice(Screen& s, int row, const char* words, int dots_column) {
  s.set_colour(9);
  print_at(s, row, kNoticeColumn, screen_text(words));
  s.set_colour(25);
  print_at(s, row, dots_column, "....");
  s.set_colour(7);
}

void continue_notice(Screen& s) { notice(s, 23, "DEVAM İÇİN BİR TUŞA BASINIZ", 55); }

void wait_notice(Screen& s) { notice(s, 25, "LÜTFEN BEKLEYİNİZ", 43); }

void draw_box(Screen& s, int column, std::span<const Line> lines) {
  for (const Line& l : lines) print_at(s, l.row, column, screen_text(l.text));
}

std::string selection_prompt(Console& console, int row) {
  Screen& s = console.screen();
  const std::string_view prompt = screen_text("S E Ç İ M İ N İ Z  [ ]");
  print_at(s, row, kColumn, prompt);
  // A reader is kept on the brackets the choice belongs in.
  s.name_reader_cell(row, kColumn + static_cast<int>(prompt.find('[')));
  s.move(row, kPromptCursorColumn);
  return console.single_key_read();
}

Chosen menu_dispatch(Numbers& numbers, const Menu& menu, std::string_view key) {
  const char c = key.empty() ? '\0' : key.front();
  // "%" would fail the number reading with a type mismatch; at a menu it is
  // just a key that matches no item, and like every other such key it leaves
  // the menu choice 0.
  numbers[Num::MenuChoice] = c == '%' ? 0.0f : key_value(c);
  const float choice = numbers[Num::MenuChoice];
  for (std::size_t k = 1; k <= menu.choices.size(); ++k) {
    if (choice == static_cast<float>(k)) return {menu.choices[k - 1], k - 1};
  }
  return {Next::to(menu), std::nullopt};
}

void input_form(Console& console, Numbers& numbers, const Calculation& calc) {
  for (const Prompt& p : calc.prompts) {
    console.screen().move(p.row, calc.input_column);
    // Returns only with a valid number stored, so every target is set by the time the form is
    // done.
    numeric_line_input(console, screen_text(p.text), calc.plain, numbers[p.target]);
  }
}

std::vector<float> result_box(Screen& s, const Numbers& numbers, const Calculation& calc) {
  std::vector<float> printed;
  std::uint32_t index = 0;
  for (const ResultLine& l : calc.result_box) {
    s.move(l.row, kColumn);
    // A reader is kept on the first value's line: the answer.
    if (l.value && index == 0) s.name_reader_cell(l.row, kColumn);
    if (!l.value) {
      s.print(screen_text(l.text), true);
      continue;
    }
    s.print(screen_text(l.text), false);
    float v = 0;
    try {
      v = l.value(Inputs{numbers}).to_single();
    } catch (RunTimeError& e) {
      e.location = calc.location + index;
      throw;
    }
    print_number(s, v, true);
    printed.push_back(v);
    ++index;
  }
  return printed;
}

void result_wait(Console& console, int seconds) { console.timed_wait(seconds); }

Chosen menu_screen(Console& console, Numbers& numbers, const Menu& menu) {
  Screen& s = console.screen();
  s.clear();
  screen_header(console);
  draw_box(s, menu.column, menu.title);
  draw_box(s, menu.column, menu.items);
  const std::string key = selection_prompt(console, menu.prompt_row);
  return menu_dispatch(numbers, menu, key);
}

Next input_screen(Console& console, Numbers& numbers, const Calculation& calc) {
  Screen& s = console.screen();
  s.clear();
  screen_header(console);
  draw_box(s, calc.input_column, calc.input_title);
  input_form(console, numbers, calc);
  return Next::result(calc);
}

Next result_screen(Console& console, const Numbers& numbers, const Calculation& calc,
                   const std::function<void(std::span<const float>)>& drawn) {
  Screen& s = console.screen();
  s.clear();
  result_header(console);
  if (calc.notice == Notice::Wait)
    wait_notice(s);
  else
    continue_notice(s);
  draw_box(s, kColumn, calc.shown_result_title());
  const std::vector<float> values = result_box(s, numbers, calc);
  if (drawn) drawn(values);
  result_wait(console, calc.wait_seconds);
  return Next::to(*calc.back);
}

}  // namespace kalip::shell
