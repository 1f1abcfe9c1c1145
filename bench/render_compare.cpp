// Bytes written to the terminal for one whole walk through the program:
// the frames of every screen are recorded with the fake terminal, then
// replayed through this program's renderer and through ncurses, each into a
// pseudo-terminal of the same type. Prints both totals, the ratio, and where
// the bytes go.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "terminal/run_time_error.h"
#include "console/console.h"
#include "terminal/cp857.h"
#include "terminal/renderer.h"
#include "terminal/testing/fake_terminal.h"
#include "dies/main_menu.h"
#include "shell/program.h"

namespace {

using kalip::Screen;

// ---- the walk ----

// A plausible value for each number, so that every formula can be worked.
const char* value_for(kalip::shell::Num n) {
  using kalip::shell::Num;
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
  kalip::testing::FakeTerminal& t;
  std::int64_t at;
  void keys(std::string_view s) {
    for (char c : s) {
      at += 200'000;
      t.keys(std::string(1, c), at);
    }
  }
};

// Every item of every menu, each calculation with its values, and back.
void walk_menu(Typist& t, const kalip::shell::Menu& m) {
  const int n = static_cast<int>(m.choices.size());
  for (int k = 1; k < n; ++k) {
    const kalip::shell::Next& next = m.choices[static_cast<std::size_t>(k - 1)];
    t.keys(std::string(1, static_cast<char>('0' + k)));
    if (next.kind == kalip::shell::Next::Kind::Menu) {
      walk_menu(t, *next.menu);
    } else if (next.kind == kalip::shell::Next::Kind::Input) {
      for (const kalip::shell::Prompt& p : next.calc->prompts) {
        t.keys(value_for(p.target));
        t.keys("\r");
      }
      // The result stays for a few seconds, then the next menu key.
      t.at += 3'000'000;
    }
  }
  t.keys(std::string(1, static_cast<char>('0' + n)));  // back
}

std::vector<Screen> record_walk(int& status) {
  kalip::testing::FakeClock clock;
  kalip::testing::FakeTerminal term(clock);
  term.record_frames = true;
  kalip::Console console(term, clock);
  kalip::shell::Numbers numbers;

  // The opening band scrolls for three seconds, the closing one for two.
  Typist typist{term, clock.now + 3'000'000};
  typist.keys(" ");
  walk_menu(typist, kalip::dies::main_menu());  // ends with the closing item
  typist.at += 2'000'000;
  typist.keys(" ");
  status = -1;
  try {
    kalip::shell::run(console, numbers, kalip::dies::main_menu());
  } catch (const kalip::ProgramEnd& end) {
    status = end.status;
  } catch (const kalip::testing::ScriptExhausted&) {
    status = -2;
  }
  return std::move(term.frames);
}

// ---- a pseudo-terminal that counts what reaches it ----

class CountingPty {
 public:
  CountingPty() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    termios tio;
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
    reader_ = std::thread([this] { drain(); });
  }
  ~CountingPty() {
    stop_ = true;
    reader_.join();
    close(master_);
    if (slave_ >= 0) close(slave_);
  }
  int slave() const { return slave_; }

  void write_all(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
      ssize_t n = ::write(slave_, s.data() + done, s.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }

  // Waits until nothing more arrives, then gives what came.
  std::string settle() {
    std::size_t last = ~std::size_t{0};
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::size_t now = count_.load();
      if (now == last) break;
      last = now;
    }
    stop_ = true;
    reader_.join();
    reader_ = std::thread([] {});
    return seen_;
  }

 private:
  void drain() {
    char buf[65536];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      seen_.append(buf, static_cast<std::size_t>(n));
      count_ += static_cast<std::size_t>(n);
    }
  }

  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> count_{0};
  std::string seen_;
};

// ---- where the bytes go ----

struct Breakdown {
  std::map<std::string, std::size_t> bytes;
  void add(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
      auto u = static_cast<unsigned char>(s[i]);
      if (u == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 &&
               static_cast<unsigned char>(s[j]) <= 0x3F)
          ++j;
        char f = j < s.size() ? s[j] : '?';
        std::string kind;
        switch (f) {
          case 'm': kind = "colour (SGR)"; break;
          case 'H': case 'G': case 'C': case 'D': case 'A': case 'B': case 'd': case 'f':
            kind = "cursor moves"; break;
          case 'K': case 'J': case 'X': kind = "erase"; break;
          case 'P': case '@': case 'M': case 'L': case 'r': case 'S': case 'T':
            kind = "shift / scroll"; break;
          default: kind = "modes, cursor shape"; break;
        }
        bytes[kind] += j + 1 - i;
        i = j + 1;
      } else if (u == 0x1b) {
        bytes["other escapes"] += 2;
        i += 2;
      } else if (u == '\r' || u == '\n' || u == '\b') {
        bytes["cursor moves"] += 1;
        ++i;
      } else if (u < 0x20) {
        bytes["other controls"] += 1;
        ++i;
      } else {
        bytes["text"] += 1;
        ++i;
      }
    }
  }
};

// ---- replays ----

std::size_t replay_renderer(const std::vector<Screen>& frames, Breakdown& where,
                            std::size_t& frames_only) {
  kalip::TermCaps caps;
  caps.colour = kalip::TermCaps::Colour::Indexed256;
  caps.charset = kalip::TermCaps::Charset::Utf8;
  kalip::Renderer r(caps);
  r.resize(25, 80);
  CountingPty pty;
  std::string out;
  r.enter(out);
  pty.write_all(out);
  frames_only = 0;
  for (const Screen& s : frames) {
    out.clear();
    r.frame(s, out);
    frames_only += out.size();
    pty.write_all(out);
  }
  out.clear();
  r.leave(out);
  pty.write_all(out);
  std::string seen = pty.settle();
  where.add(seen);
  return seen.size();
}

// The nearest colour of the 256-colour cube and grey ramp, as the renderer
// is asked for it too, so that both draw the same colours.
int nearest_256(std::uint8_t v) {
  auto ch = [v](int two, int one) { return ((v >> two) & 1) * 0xAA + ((v >> one) & 1) * 0x55; };
  int r = ch(2, 5), g = ch(1, 4), b = ch(0, 3);
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  int best = 16, best_d = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    int er, eg, eb;
    if (i < 232) {
      int k = i - 16;
      er = kLevel[k / 36], eg = kLevel[(k / 6) % 6], eb = kLevel[k % 6];
    } else {
      er = eg = eb = 8 + 10 * (i - 232);
    }
    int d = (r - er) * (r - er) + (g - eg) * (g - eg) + (b - eb) * (b - eb);
    if (d < best_d) best = i, best_d = d;
  }
  return best;
}

// Draws each frame with ncurses as a port of the program would: every cell
// with its character and colours, the cursor where the model has it.
// `blank_neutral` gives blanks one fixed foreground, as the renderer may.
std::size_t replay_ncurses(const std::vector<Screen>& frames, bool blank_neutral, Breakdown& where) {
  CountingPty pty;
  FILE* out = fdopen(dup(pty.slave()), "w");
  FILE* in = fdopen(dup(pty.slave()), "r");
  SCREEN* scr = newterm("xterm-256color", out, in);
  set_term(scr);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  std::map<int, short> pairs;
  auto pair_of = [&](int fg, int bg) {
    int key = fg * 256 + bg;
    auto it = pairs.find(key);
    if (it != pairs.end()) return it->second;
    auto n = static_cast<short>(pairs.size() + 1);
    init_pair(n, static_cast<short>(fg), static_cast<short>(bg));
    pairs.emplace(key, n);
    return n;
  };
  int cursor = -1;
  for (const Screen& s : frames) {
    std::vector<cchar_t> row(80);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const kalip::Cell& cell = s.at(r, c);
        wchar_t wc[2] = {static_cast<wchar_t>(kalip::cp857::glyph(cell.code)), 0};
        bool blank = wc[0] == L' ';
        int fg_colour = blank && blank_neutral ? 7 : cell.attr & 15;
        int fg = nearest_256(s.palette()[fg_colour]);
        int bg = nearest_256(s.palette()[(cell.attr >> 4) & 7]);
        attr_t a = (cell.attr & 0x80) && !(blank && blank_neutral) ? A_BLINK : A_NORMAL;
        setcchar(&row[static_cast<std::size_t>(c - 1)], wc, a, pair_of(fg, bg), nullptr);
      }
      mvwadd_wchnstr(stdscr, r - 1, 0, row.data(), 80);
    }
    int want = s.cursor_visible ? 1 : 0;
    if (want != cursor) curs_set(want);
    cursor = want;
    leaveok(stdscr, s.cursor_visible ? FALSE : TRUE);
    if (s.cursor_visible) wmove(stdscr, s.row() - 1, std::min(s.col(), 80) - 1);
    wrefresh(stdscr);
  }
  endwin();
  delscreen(scr);
  fclose(out);
  fclose(in);
  std::string seen = pty.settle();
  where.add(seen);
  return seen.size();
}

void print_breakdown(const char* name, const Breakdown& b) {
  std::printf("  %s:\n", name);
  for (const auto& [kind, n] : b.bytes) std::printf("    %-22s %9zu\n", kind.c_str(), n);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C.UTF-8");
  int status = 0;
  std::vector<Screen> frames = record_walk(status);
  std::printf("walk: %zu frames recorded, program ended with status %d\n", frames.size(), status);
  if (frames.empty()) return 1;

  Breakdown mine_where, curses_where, curses_neutral_where;
  std::size_t frames_only = 0;
  std::size_t mine = replay_renderer(frames, mine_where, frames_only);
  std::size_t curses = replay_ncurses(frames, false, curses_where);
  std::size_t curses_neutral = replay_ncurses(frames, true, curses_neutral_where);

  std::printf("bytes written into a 25 x 80 xterm-256color pseudo-terminal:\n");
  std::printf("  renderer               %9zu  (frames alone %zu)\n", mine, frames_only);
  std::printf("  ncurses                %9zu\n", curses);
  std::printf("  ncurses, plain blanks  %9zu\n", curses_neutral);
  std::printf("  ratio renderer / ncurses              %.3f\n",
              static_cast<double>(mine) / static_cast<double>(curses));
  std::printf("  ratio renderer / ncurses plain blanks %.3f\n",
              static_cast<double>(mine) / static_cast<double>(curses_neutral));
  std::printf("where the bytes go:\n");
  print_breakdown("renderer", mine_where);
  print_breakdown("ncurses", curses_where);
  print_breakdown("ncurses, plain blanks", curses_neutral_where);
  return 0;
}
