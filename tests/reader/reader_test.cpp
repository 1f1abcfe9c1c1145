// Where a screen reader is kept: every frame of a whole walk through the
// program (every menu of every family, every calculation's result, the
// opening and closing screens), and of the error report and a break, put
// through the renderer into a terminal emulator. A reader follows the
// terminal's cursor, shown or hidden, and hears last what was written last:
// the hidden cursor must end each frame on the line that matters, found here
// from what the screen shows, and that row must be written after the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/model/cp857.h"
#include "terminal/render/renderer.h"
#include "shell/pieces.h"
#include "terminal/render/tests/vt.h"
#include "tests/walk.h"

namespace kalip {
namespace {

using testing::FakeClock;
using testing::FakeTerminal;

std::u32string row_of(const Screen& s, int row) {
  std::u32string t;
  for (int c = 1; c <= Screen::kCols; ++c) t += cp857::glyph(s.at(row, c).code);
  return t;
}

// The column where `what` begins on the row, or 0.
int column_of(const Screen& s, int row, std::u32string_view what) {
  const std::size_t at = row_of(s, row).find(what);
  return at == std::u32string::npos ? 0 : static_cast<int>(at) + 1;
}

// The first row holding `what`, or 0.
int row_with(const Screen& s, std::u32string_view what) {
  for (int r = 1; r <= Screen::kRows; ++r)
    if (column_of(s, r, what)) return r;
  return 0;
}

}  // namespace
void PrintTo(const Place& p, std::ostream* os) { *os << "row " << p.row << " column " << p.col; }
namespace {

enum class Kind { None, Opening, Closing, Menu, Result, Error, Break };

const char* name_of(Kind k) {
  switch (k) {
    case Kind::None: return "none";
    case Kind::Opening: return "opening";
    case Kind::Closing: return "closing";
    case Kind::Menu: return "menu";
    case Kind::Result: return "result";
    case Kind::Error: return "error report";
    case Kind::Break: return "break";
  }
  return "?";
}

struct Expected {
  Kind kind = Kind::None;
  Place cell;
};

const std::u32string kRule(80, U'═');

// The cell a reader should be on, from what the screen shows: the error's
// message line; the choice brackets of a menu; the first line of a result
// box with a value after its border; the opening screen's instruction; the
// line below the closing screen's band.
Expected expected_of(const Screen& s) {
  if (row_with(s, U"Hit any key to return to system")) {
    if (int r = row_with(s, U"*Break*")) return {Kind::Break, {r, 1}};
    return {Kind::Error, {row_with(s, U" in module KALIP"), 1}};
  }
  if (row_of(s, 10) == kRule && row_of(s, 14) == kRule) {
    if (int c = column_of(s, 20, U"DEVAM İÇİN BİR TUŞA BASINIZ")) return {Kind::Opening, {20, c}};
    return {Kind::Closing, {13, 1}};
  }
  if (int r = row_with(s, U"S E Ç İ M İ N İ Z  [ ]")) return {Kind::Menu, {r, column_of(s, r, U"[ ]")}};
  if (column_of(s, 23, U"DEVAM İÇİN") || column_of(s, 25, U"LÜTFEN BEKLEYİNİZ")) {
    for (int r = 1; r <= Screen::kRows; ++r) {
      const std::u32string row = row_of(s, r).substr(25);
      const std::size_t border = row[0] == U'║' ? row.find(U'║', 1) : std::u32string::npos;
      if (border != std::u32string::npos &&
          row.find_first_not_of(U' ', border + 1) != std::u32string::npos)
        return {Kind::Result, {r, 26}};
    }
  }
  return {};
}

// Where the terminal's cursor is, in the 80 x 25 area.
Place area_cursor(const Vt& vt) {
  const VTermPos p = vt.cursor();
  return {p.row + 1 - vt.top(), p.col + 1 - vt.left()};
}

// Once `row` is begun, no other row is written.
::testing::AssertionResult written_last(const std::vector<int>& written, int row) {
  const auto first = std::find(written.begin(), written.end(), row);
  for (auto it = first; it != written.end(); ++it)
    if (*it != row)
      return ::testing::AssertionFailure() << "row " << *it << " written after row " << row;
  return ::testing::AssertionSuccess();
}

TermCaps caps() {
  TermCaps c;
  c.colour = TermCaps::Colour::Indexed256;
  return c;
}

// The frames one after another on one terminal, as a run shows them.
class Terminal {
 public:
  Terminal() : vt_(25, 80), r_(caps()) {
    r_.resize(25, 80);
    std::string out;
    r_.enter(out);
    vt_.feed(out);
  }
  // The frame's bytes; `written` receives the rows in the order written.
  std::size_t show(const Screen& s, std::vector<int>& written) {
    std::string out;
    r_.frame(s, out);
    EXPECT_TRUE(clean(out));
    vt_.rows_written.clear();
    vt_.feed(out);
    written = vt_.rows_written;
    return out.size();
  }
  const Vt& vt() const { return vt_; }

 private:
  Vt vt_;
  Renderer r_;
};

struct Seen {
  std::vector<int> kinds = std::vector<int>(7);
  std::set<std::u32string> menus, results;
  int parked_rows_written = 0;  // frames that wrote the row they parked on
};

// Shows every frame and checks each against what it shows.
void check_frames(const std::vector<Screen>& frames, Seen& seen) {
  Terminal t;
  std::vector<int> written;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Screen& s = frames[i];
    t.show(s, written);
    SCOPED_TRACE("frame " + std::to_string(i));
    if (s.cursor_visible) {
      // At a prompt the cursor is the line editor's, as before.
      ASSERT_EQ(area_cursor(t.vt()), (Place{s.row(), std::min(s.col(), Screen::kCols)}));
      continue;
    }
    const Expected e = expected_of(s);
    ++seen.kinds[static_cast<std::size_t>(e.kind)];
    if (e.kind == Kind::None) continue;
    SCOPED_TRACE(name_of(e.kind));
    ASSERT_EQ(s.reader_cell(), e.cell);
    ASSERT_EQ(area_cursor(t.vt()), e.cell);
    ASSERT_TRUE(written_last(written, e.cell.row));
    seen.parked_rows_written += std::count(written.begin(), written.end(), e.cell.row) > 0;
    std::u32string body;
    for (int r = 4; r <= 22; ++r) body += row_of(s, r);
    if (e.kind == Kind::Menu) seen.menus.insert(body);
    if (e.kind == Kind::Result) seen.results.insert(body);
  }
}

TEST(ReaderCell, EveryScreenOfTheWalkParksTheCursorOnWhatMatters) {
  for (bool still : {false, true}) {
    SCOPED_TRACE(still ? "still" : "moving");
    const walk::Recorded w = walk::record_walk(still);
    ASSERT_EQ(w.status, 0);
    Seen seen;
    check_frames(w.frames, seen);
    // Every menu, every calculation's result, both frame screens.
    EXPECT_EQ(seen.menus.size(), 9u);
    EXPECT_EQ(seen.results.size(), 19u);
    EXPECT_GE(seen.kinds[static_cast<int>(Kind::Opening)], 1);
    EXPECT_GE(seen.kinds[static_cast<int>(Kind::Closing)], 1);
    // The order was seen at work: each new menu and result wrote its line.
    EXPECT_GE(seen.parked_rows_written, 9 + 19);
  }
}

// The run to an error report or a break, from the opening screen.
std::vector<Screen> run_to_end(std::string_view keys, int status) {
  FakeClock clock;
  FakeTerminal term(clock);
  term.record_frames = true;
  Console console(term, clock);
  screens::Numbers numbers;
  walk::Typist typist{term, clock.now + 1'000'000};
  typist.keys(keys);
  typist.at += 1'000'000;  // after the report's pause
  typist.keys(" ");
  try {
    shell::run(console, numbers, dies::main_menu());
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, status);
  } catch (const testing::ScriptExhausted&) {
    ADD_FAILURE() << "the run waited for more keys";
  }
  return std::move(term.frames);
}

TEST(ReaderCell, ErrorReportAndBreakParkTheCursorOnTheirMessage) {
  const struct {
    const char* keys;
    int status;
    Kind kind;
  } cases[] = {
      // The cutting clearance of a negative shear strength: a square root
      // of a negative number.
      {" 111-36\r2\r", 1, Kind::Error},
      // Ctrl+C at the second prompt of the clearance.
      {" 11136\r\x03", 130, Kind::Break},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name_of(c.kind));
    Seen seen;
    check_frames(run_to_end(c.keys, c.status), seen);
    // The pause and the wait for a key, then the report left on the screen.
    EXPECT_GE(seen.kinds[static_cast<int>(c.kind)], 2);
  }
}

// With the screen held still the opening and closing screens show their
// whole message at once and nothing moves: one frame each however long
// they wait, and nothing blinks anywhere.
TEST(StillScreens, WholeMessageOnceAndNothingBlinks) {
  const walk::Recorded w = walk::record_walk(true);
  ASSERT_EQ(w.status, 0);
  std::vector<const Screen*> frame_screens;
  for (const Screen& s : w.frames) {
    if (const Kind k = expected_of(s).kind; k == Kind::Opening || k == Kind::Closing)
      frame_screens.push_back(&s);
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) ASSERT_EQ(s.at(r, c).attr & 0x80, 0) << r << "," << c;
  }
  ASSERT_EQ(frame_screens.size(), 2u);
  // The message's characters, blanks aside, in the order the band shows them.
  const auto letters = [](std::u32string text) {
    std::erase_if(text, [](char32_t g) { return g == U' '; });
    return text;
  };
  const auto band = [&](const std::string& marquee) {
    std::u32string t;
    for (char ch : marquee) t += cp857::glyph(static_cast<std::uint8_t>(ch));
    return letters(t);
  };
  const std::string messages[] = {shell::opening_marquee_text(), shell::closing_marquee_text()};
  for (int k = 0; k < 2; ++k) {
    const Screen& s = *frame_screens[static_cast<std::size_t>(k)];
    std::u32string shown;
    for (int r = 11; r <= 13; ++r) shown += row_of(s, r);
    EXPECT_EQ(letters(shown), band(messages[k])) << "screen " << k;
  }
}

// Parking adds at most a few bytes a frame: the walk drawn as it is and
// with no cell named (the cursor left where the drawing ends, the rows top
// to bottom, as before). A frame whose parked row is written last costs the
// most: the way back up to it, and its colour set again.
TEST(ReaderCell, ParkingCostsAFewBytesAFrame) {
  const walk::Recorded w = walk::record_walk();
  Terminal parked, unparked;
  std::vector<int> written;
  std::size_t with = 0, without = 0, worst = 0;
  for (const Screen& s : w.frames) {
    Screen plain = s;
    plain.forget_reader_cell();
    const std::size_t a = parked.show(s, written), b = unparked.show(plain, written);
    with += a;
    without += b;
    worst = std::max(worst, a > b ? a - b : 0);

  }
  const double per_frame = static_cast<double>(with - without) / static_cast<double>(w.frames.size());
  std::printf("walk of %zu frames: %zu bytes parked, %zu not, %.2f a frame more, at most %zu\n",
              w.frames.size(), with, without, per_frame, worst);
  EXPECT_LE(per_frame, 5.0);
}

}  // namespace
}  // namespace kalip
