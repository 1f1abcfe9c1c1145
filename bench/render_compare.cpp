// Bytes written to the terminal for one whole walk through the program:
// the frames of every screen are recorded with the fake terminal, then
// replayed through this program's renderer and through the cell-screen
// libraries Debian packages (ncurses, S-Lang's screen management, termbox,
// libtickit), each in a child process on a pseudo-terminal of the same type.
// Prints each total, the ratios, and where the bytes go.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <slang.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termbox.h>
#include <tickit.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/model/cp857.h"
#include "terminal/render/renderer.h"
#include "tests/walk.h"

namespace {

using kalip::Screen;

// ---- a pseudo-terminal that counts what reaches it ----

constexpr const char* kTerm = "xterm-256color";

// Runs `draw` in a child process whose standard input and output are a
// fresh 25 x 80 pseudo-terminal, and gives every byte that reached it.
std::string capture(const std::function<void()>& draw) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    std::exit(1);
  }
  termios tio;
  tcgetattr(slave, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave, TCSANOW, &tio);
  std::fflush(stdout);
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (child == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    setenv("TERM", kTerm, 1);
    draw();
    std::fflush(stdout);
    _exit(0);
  }
  // The parent keeps its end of the slave open, so reads never fail while
  // the child's last bytes are on their way.
  std::string seen;
  bool exited = false;
  int idle = 0;  // polls with nothing to read: a child silent for 10 s is stopped
  for (;;) {
    pollfd p{master, POLLIN, 0};
    int ready = poll(&p, 1, exited ? 200 : 50);
    if (ready > 0) {
      char buf[65536];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) seen.append(buf, static_cast<std::size_t>(n));
      idle = 0;
      continue;
    }
    if (exited) break;
    if (++idle == 200) {
      std::fprintf(stderr, "a replay wrote nothing for 10 s: stopped\n");
      kill(child, SIGKILL);
    }
    int status = 0;
    exited = waitpid(child, &status, WNOHANG) == child;
  }
  close(slave);
  close(master);
  return seen;
}

void write_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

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

// ---- the frames as every library is given them ----

// The nearest colour of the 256-colour cube and grey ramp, as the renderer
// is asked for it too, so that all draw the same colours.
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

// One cell as a library is asked to draw it. `blank_neutral` gives blanks
// one fixed foreground and no blinking, as the renderer may.
struct Look {
  char32_t glyph;
  int fg, bg;
  bool blink;
  int key() const { return (fg * 256 + bg) * 2 + blink; }
  bool operator==(const Look&) const = default;
};

Look look_of(const Screen& s, int r, int c, bool blank_neutral) {
  const kalip::Cell& cell = s.at(r, c);
  char32_t g = kalip::cp857::glyph(cell.code);
  bool neutral = g == U' ' && blank_neutral;
  return {g, nearest_256(s.palette()[neutral ? 7 : cell.attr & 15]),
          nearest_256(s.palette()[(cell.attr >> 4) & 7]), (cell.attr & 0x80) != 0 && !neutral};
}

std::string utf8_of(char32_t g) {
  std::string t;
  kalip::cp857::append_utf8(t, g);
  return t;
}

// ---- replays ----

std::string replay_renderer(const std::vector<Screen>& frames, std::size_t& frames_only) {
  std::string counted = capture([&] {
    kalip::TermCaps caps;
    caps.colour = kalip::TermCaps::Colour::Indexed256;
    caps.charset = kalip::TermCaps::Charset::Utf8;
    kalip::Renderer r(caps);
    r.resize(25, 80);
    std::string out;
    r.enter(out);
    write_all(1, out);
    for (const Screen& s : frames) {
      out.clear();
      r.frame(s, out);
      write_all(1, out);
    }
    out.clear();
    r.leave(out);
    write_all(1, out);
  });
  // The frames alone, without taking the terminal over and giving it back.
  kalip::TermCaps caps;
  caps.colour = kalip::TermCaps::Colour::Indexed256;
  kalip::Renderer r(caps);
  r.resize(25, 80);
  std::string out;
  r.enter(out);
  frames_only = 0;
  for (const Screen& s : frames) {
    out.clear();
    r.frame(s, out);
    frames_only += out.size();
  }
  return counted;
}

// Draws each frame with ncurses as a port of the program would: every cell
// with its character and colours, the cursor where the model has it.
std::string replay_ncurses(const std::vector<Screen>& frames, bool blank_neutral) {
  return capture([&] {
    SCREEN* scr = newterm(kTerm, stdout, stdin);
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
          Look l = look_of(s, r, c, blank_neutral);
          wchar_t wc[2] = {static_cast<wchar_t>(l.glyph), 0};
          setcchar(&row[static_cast<std::size_t>(c - 1)], wc, l.blink ? A_BLINK : A_NORMAL,
                   pair_of(l.fg, l.bg), nullptr);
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
  });
}

// S-Lang's screen management keeps the terminal's contents and sends what
// changed, like ncurses; each look is one of its colour objects.
std::string replay_slang(const std::vector<Screen>& frames) {
  return capture([&] {
    SLtt_get_terminfo();
    SLutf8_enable(1);
    SLang_init_tty(-1, 0, 0);
    SLtt_Use_Ansi_Colors = 1;
    SLsmg_init_smg();
    std::map<int, int> objects;
    auto object_of = [&](const Look& l) {
      auto it = objects.find(l.key());
      if (it != objects.end()) return it->second;
      int n = static_cast<int>(objects.size()) + 1;
      SLtt_set_color_fgbg(n, static_cast<SLtt_Char_Type>(l.fg), static_cast<SLtt_Char_Type>(l.bg));
      if (l.blink) SLtt_add_color_attribute(n, SLTT_BLINK_MASK);
      objects.emplace(l.key(), n);
      return n;
    };
    int cursor = -1;
    for (const Screen& s : frames) {
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
          Look l = look_of(s, r, c, false);
          SLsmg_gotorc(r - 1, c - 1);
          SLsmg_set_color(static_cast<SLsmg_Color_Type>(object_of(l)));
          SLsmg_write_char(static_cast<SLwchar_Type>(l.glyph));
        }
      int want = s.cursor_visible ? 1 : 0;
      if (want != cursor) SLtt_set_cursor_visibility(want);
      cursor = want;
      SLsmg_gotorc(s.row() - 1, std::min(s.col(), 80) - 1);
      SLsmg_refresh();
    }
    SLsmg_reset_smg();
    SLang_reset_tty();
  });
}

// termbox keeps a front and a back buffer and sends the cells that differ;
// it blinks through the bold bit of the background.
std::string replay_termbox(const std::vector<Screen>& frames) {
  return capture([&] {
    if (tb_init_fd(0) < 0) return;
    tb_select_output_mode(TB_OUTPUT_256);
    for (const Screen& s : frames) {
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
          Look l = look_of(s, r, c, false);
          tb_change_cell(c - 1, r - 1, l.glyph, static_cast<std::uint16_t>(l.fg),
                         static_cast<std::uint16_t>(l.bg | (l.blink ? TB_BOLD : 0)));
        }
      if (s.cursor_visible)
        tb_set_cursor(std::min(s.col(), 80) - 1, s.row() - 1);
      else
        tb_set_cursor(-1, -1);
      tb_present();
    }
    tb_shutdown();
  });
}

// libtickit draws what a program puts in its render buffer and keeps no
// copy of the terminal: the cells that changed since the last frame go in,
// as a program that redraws only what it damaged would do.
std::string replay_tickit(const std::vector<Screen>& frames) {
  return capture([&] {
    TickitTerm* tt = tickit_term_new_for_termtype(kTerm);
    if (!tt) return;
    tickit_term_set_output_fd(tt, 1);
    tickit_term_set_size(tt, 25, 80);
    tickit_term_setctl_int(tt, TICKIT_TERMCTL_ALTSCREEN, 1);
    tickit_term_setctl_int(tt, TICKIT_TERMCTL_CURSORVIS, 0);
    tickit_term_clear(tt);
    TickitRenderBuffer* rb = tickit_renderbuffer_new(25, 80);
    std::map<int, TickitPen*> pens;
    std::vector<Look> shown(25 * 80, Look{0, -1, -1, false});
    int cursor = 0;
    for (const Screen& s : frames) {
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
          Look l = look_of(s, r, c, false);
          Look& was = shown[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
          if (l == was) continue;
          was = l;
          TickitPen*& pen = pens[l.key()];
          if (!pen)
            pen = tickit_pen_new_attrs(TICKIT_PEN_FG, l.fg, TICKIT_PEN_BG, l.bg, TICKIT_PEN_BLINK,
                                       l.blink ? 1 : 0, 0);
          tickit_renderbuffer_setpen(rb, pen);
          tickit_renderbuffer_text_at(rb, r - 1, c - 1, utf8_of(l.glyph).c_str());
        }
      tickit_renderbuffer_flush_to_term(rb, tt);
      int want = s.cursor_visible ? 1 : 0;
      if (want != cursor) tickit_term_setctl_int(tt, TICKIT_TERMCTL_CURSORVIS, want);
      cursor = want;
      if (s.cursor_visible) tickit_term_goto(tt, s.row() - 1, std::min(s.col(), 80) - 1);
      tickit_term_flush(tt);
    }
    tickit_renderbuffer_unref(rb);
    for (auto& [key, pen] : pens) tickit_pen_unref(pen);
    tickit_term_unref(tt);
  });
}

void print_breakdown(const char* name, const std::string& seen) {
  Breakdown b;
  b.add(seen);
  std::printf("  %s:\n", name);
  for (const auto& [kind, n] : b.bytes) std::printf("    %-22s %9zu\n", kind.c_str(), n);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C.UTF-8");
  kalip::walk::Recorded walk = kalip::walk::record_walk();
  const int status = walk.status;
  std::vector<Screen>& frames = walk.frames;
  std::printf("walk: %zu frames recorded, program ended with status %d\n", frames.size(), status);
  if (frames.empty()) return 1;

  std::size_t frames_only = 0;
  const std::string mine = replay_renderer(frames, frames_only);
  struct Other {
    const char* name;
    std::string seen;
  };
  const Other others[] = {
      {"ncurses", replay_ncurses(frames, false)},
      {"ncurses, plain blanks", replay_ncurses(frames, true)},
      {"S-Lang (SLsmg)", replay_slang(frames)},
      {"termbox", replay_termbox(frames)},
      {"libtickit", replay_tickit(frames)},
  };

  std::printf("bytes written into a 25 x 80 %s pseudo-terminal:\n", kTerm);
  std::printf("  %-24s %9zu  (frames alone %zu)\n", "renderer", mine.size(), frames_only);
  std::size_t best = 0;
  for (const Other& o : others) {
    std::printf("  %-24s %9zu  ratio renderer / it %.3f\n", o.name, o.seen.size(),
                static_cast<double>(mine.size()) / static_cast<double>(o.seen.size()));
    if (!o.seen.empty() && (best == 0 || o.seen.size() < best)) best = o.seen.size();
  }
  std::printf("  ratio renderer / the best of them     %.3f\n",
              static_cast<double>(mine.size()) / static_cast<double>(best));
  std::printf("where the bytes go:\n");
  print_breakdown("renderer", mine);
  for (const Other& o : others) print_breakdown(o.name, o.seen);
  return 0;
}
