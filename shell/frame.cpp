// The opening and closing screens with their scrolling band.
#include <string>

#include "terminal/model/keys.h"
#include "terminal/model/run_time_error.h"
#include "terminal/model/cp857.h"
#include "shell/pieces.h"

namespace kalip::shell {

using namespace screens;  // the tables this layer runs

namespace {

constexpr int kMarqueeRow = 12;
constexpr std::size_t kLeadIn = 80;  // code-0 cells: the message enters from the right
constexpr int kContinueRow = 20;     // the opening screen's "DEVAM ..."

// Where a reader is kept: on the opening screen its instruction, on the
// closing screen the line below the band (the instruction's, when still).
// Both are off the band, so that the cursor does not ride on it.
constexpr Place kOpeningReaderCell{kContinueRow, kNoticeColumn};
constexpr Place kClosingReaderCell{kMarqueeRow + 1, 1};

std::string marquee_text(const std::string& message) {
  return std::string(kLeadIn, '\0') + message;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Palette entry 0 is the background of every cell: dark blue from here on.
void dark_blue_background(Screen& s) { s.set_palette(0, 8); }

// The message drawn once, a line to a row from the row above the band's,
// each line in the middle; then the wait for a key, which any key ends
// (Ctrl+Break, which the band does not see, neither).
void still_band(Console& console, const StillLines& lines) {
  Screen& s = console.screen();
  int row = kMarqueeRow - 1;
  for (const char* line : lines) {
    const std::string text = cp857::text(line);
    s.move(row++, 1 + static_cast<int>(Screen::kCols - text.size()) / 2);
    s.print(text, true);
  }
  for (;;) {
    const Key k = console.read_key();
    if (!(k.extended && k.code == scan::kCtrlBreak)) return;
  }
}

// The part the opening and closing screens share: the dark blue background,
// the rules above and below the band, the band until a key (still, where
// the screen holds still), a clear screen.
void rules_and_band(Console& console, const std::string& text, const StillLines& still) {
  Screen& s = console.screen();
  const std::string rule = double_line_rule();
  dark_blue_background(s);
  s.move(10, 1);
  s.print(rule, true);
  s.move(14, 1);
  s.print(rule, true);
  dark_blue_background(s);
  if (s.still)
    still_band(console, still);
  else
    marquee(console, text);
  s.clear();
}

}  // namespace

std::string double_line_rule() { return std::string(80, static_cast<char>(205)); }

std::string opening_marquee_text() {
  return marquee_text(
      cp857::text("SORKAVA ENDÜSTRİ MESLEK LİSESİ KALIP HESAPLARI PROGRAMINA HOŞGELDİNİZ.......") +
      blanks(24) + cp857::text("OPERATÖR...NEDİRHAN TOLUNBAYIR...") + blanks(23) +
      cp857::text("YAZAN...TEVO FARDI...") + blanks(7));
}

std::string closing_marquee_text() {
  return marquee_text(
      cp857::text(" BU PROGRAMI SABIRLA KULLANDIĞINIZ İÇİN TEŞEKKÜREDERİM.....SEVGİ VE SAYGILARIMLA....") +
      blanks(70) + cp857::text("......LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ....."));
}

StillLines opening_still_lines() {
  return {"SORKAVA ENDÜSTRİ MESLEK LİSESİ KALIP HESAPLARI PROGRAMINA HOŞGELDİNİZ.......",
          "OPERATÖR...NEDİRHAN TOLUNBAYIR...", "YAZAN...TEVO FARDI..."};
}

StillLines closing_still_lines() {
  return {"BU PROGRAMI SABIRLA KULLANDIĞINIZ İÇİN TEŞEKKÜREDERİM.....",
          "SEVGİ VE SAYGILARIMLA....", "......LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ....."};
}

void marquee(Console& console, std::string_view text) {
  Screen& s = console.screen();
  const std::size_t length = text.size();
  std::string window(kLeadIn, ' ');
  for (;;) {
    // The window starting at position 1 (all lead-in) is never shown.
    for (std::size_t i = 2; i <= length; ++i) {
      for (std::size_t k = 0; k < kLeadIn; ++k) window[k] = text[(i - 1 + k) % length];
      s.move(kMarqueeRow, 1);
      s.print(window, true);
      console.pause_us(kMarqueeStepUs);
      if (!console.key_poll().empty()) return;
    }
  }
}

Next opening_screen(Console& console) {
  Screen& s = console.screen();
  s.clear();
  notice(s, kContinueRow, "DEVAM İÇİN BİR TUŞA BASINIZ", 53);
  screen_header(console);
  s.name_reader_cell(kOpeningReaderCell.row, kOpeningReaderCell.col);
  rules_and_band(console, opening_marquee_text(), opening_still_lines());
  return Next::to(Frame::MainMenu);
}

void closing_screen(Console& console) {
  Screen& s = console.screen();
  s.clear();
  screen_header(console);
  s.name_reader_cell(kClosingReaderCell.row, kClosingReaderCell.col);
  rules_and_band(console, closing_marquee_text(), closing_still_lines());
  console.present();
  throw ProgramEnd{0};
}

}  // namespace kalip::shell
