// Runs the built program in a pseudo-terminal and keeps a terminal emulator
// (libvterm) fed with everything it writes, so that tests can look at the
// screen the user would see, send keys and signals, and check how the
// program leaves the terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vterm.h>

namespace kalip::pty {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);

struct Cell {
  char32_t glyph = 0;  // first code point, 0 for a cell never written
  std::string text;    // the cell as UTF-8; a blank for an empty cell
  Rgb fg, bg;          // as shown, defaults resolved
  bool blink = false, bold = false, reverse = false;
  int width = 1;
};

// How the emulated terminal answers what the program asks it.
enum class Replies {
  Terminal,          // the emulator's own answers (primary device attributes)
  KeyboardProtocol,  // also answers the keyboard protocol: CSI ? flags u, CSI ? 62 c
  None,              // answers nothing
};

struct Options {
  std::string binary;
  // A program the binary runs under (a memory checker), with its arguments.
  std::vector<std::string> wrapper;
  std::vector<std::string> arguments;  // the program's own, after its name
  int rows = 25, cols = 80;
  std::string term = "xterm-256color";  // empty: TERM unset
  std::string colorterm = "truecolor";
  std::string lang = "C.UTF-8";     // empty: LANG unset
  std::string locale_dir;           // LOCPATH, where set
  std::string lsan_suppressions;    // a suppressions file added to LSAN_OPTIONS
  std::vector<std::string> env;     // more of the environment, NAME=value
  // The emulated terminal's own character set where it does not decode
  // UTF-8 ("ISO-8859-9", "IBM857"): its bytes from 0x80 up are decoded
  // through iconv, the rest is ASCII. It then also answers where its
  // cursor went by that set.
  std::string terminal_set;
  Replies replies = Replies::Terminal;
  // What the terminal does with a request for a size (CSI 8 ; rows ; cols t):
  // nothing, or it takes that size `resize_delay_ms` later, as a window that
  // grows does.
  bool obeys_size_requests = false;
  int resize_delay_ms = 30;
  bool stdin_tty = true;            // false: standard input is /dev/null
  // false: the terminal starts with echo off (stty -echo), so once the
  // program has given it back, keys still arriving are not echoed onto
  // the screen the program left
  bool echo = true;
  // false: a session of its own without a controlling terminal, the
  // terminal only on the standard streams (no SIGWINCH reaches it)
  bool controlling_terminal = true;
  bool stdout_tty = true;           // false: standard output is /dev/null
  // Standard input or output on a second terminal of its own (that one
  // shows nothing to the tests), or standard input opened as /dev/tty.
  enum class Stream { Neither, Input, Output };
  Stream on_other_terminal = Stream::Neither;
  bool stdin_dev_tty = false;
  std::vector<int> blocked_signals; // blocked in the child when it starts
  std::vector<int> ignored_signals; // ignored in the child when it starts
  std::size_t read_chunk = 65536;   // bytes taken from the program per read
  int read_pause_us = 0;            // a pause after every read: a slow reader
  bool record = false;              // keep every byte written, for output()
  // Resource limits set in the child before it starts (RLIMIT_AS, ...).
  std::vector<std::pair<int, long>> limits;
};

struct Exit {
  bool exited = false;  // ended by exit(code)
  int code = -1;
  int signal = 0;       // the signal that ended it
  double cpu_seconds = 0;
  std::string describe() const;
};

class Session {
 public:
  explicit Session(Options options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Keys: the bytes a terminal would send. Keeps reading the program's
  // output meanwhile, so a large paste cannot dead-lock. False when the
  // program stopped taking input (ended, or not within `timeout_ms`).
  bool send(std::string_view bytes, int timeout_ms = 60000);
  // Reads what the program wrote (waiting up to `timeout_ms` for the first
  // bytes), answers its queries and notes a change of its state. True when
  // anything was read.
  bool pump(int timeout_ms);
  // Pumps until `pred` holds; false on timeout.
  bool wait_for(const std::function<bool()>& pred, int timeout_ms = 10000);
  // Until the row shows `text` from `col` on.
  bool wait_text(int row, std::string_view text, int col = 1, int timeout_ms = 10000);
  // Until nothing was written for `quiet_ms`; false if that never happened.
  bool wait_quiet(int quiet_ms, int timeout_ms = 10000);

  // The screen (1-based).
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell cell(int row, int col) const;
  std::string row_text(int row) const;
  std::string text_at(int row, int col, int n) const;
  std::string screen_text() const;  // all rows, '\n' after each
  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  bool alt_screen() const { return alt_screen_; }
  bool autowrap() const;
  // The pen is at the default colours with no attributes.
  bool default_pen() const;
  // A DEC private mode as last set by the program, or `otherwise`.
  bool mode(int number, bool otherwise) const;

  // What the program asked of the terminal.
  int keyboard_queries() const { return kbd_queries_; }
  int keyboard_pushes() const { return kbd_pushes_; }
  int keyboard_pops() const { return kbd_pops_; }
  const std::vector<int>& keyboard_stack() const { return kbd_stack_; }
  int attribute_queries() const { return da_queries_; }
  struct SizeRequest {
    int rows, cols;  // 0: unchanged
    bool operator==(const SizeRequest&) const = default;
  };
  const std::vector<SizeRequest>& size_requests() const { return size_requests_; }
  std::size_t bytes_written() const { return bytes_; }
  // Bytes the program wrote that the terminal has not read yet.
  std::size_t unread() const;
  // Keys sent that the program has not read yet.
  std::size_t keys_unread() const;
  // Everything written so far, when recording.
  const std::string& output() const { return recorded_; }
  int bells() const { return bells_; }

  // The process.
  pid_t pid() const { return pid_; }
  void signal(int sig);
  // Changes the terminal's size (the program gets SIGWINCH).
  void resize(int rows, int cols);
  bool running();
  std::optional<Exit> wait_exit(int timeout_ms = 10000);
  bool wait_stopped(int timeout_ms = 10000);
  bool wait_continued(int timeout_ms = 10000);
  bool stopped() const { return stopped_; }
  // User plus system CPU time of the running program, from /proc.
  double cpu_seconds() const;
  // Bytes the running program has written so far (all its descriptors),
  // whether or not the terminal read them.
  long long bytes_sent() const;
  // Peak resident memory of the running program (VmHWM), kB.
  long peak_rss_kb() const;

  // The terminal's modes now and as they were before the program started.
  termios modes() const;
  const termios& initial_modes() const { return initial_; }
  static bool same_modes(const termios& a, const termios& b);
  // Sets the terminal's modes, as a shell does when a job stops.
  void set_modes(const termios& t);
  // Closes the terminal under the program (as a terminal window closing).
  void close_terminal();
  // What the program wrote on its standard error.
  std::string error_output();
  // The input waiting on the terminal unread: what the shell would read
  // next once the program has ended.
  std::string unread_input();

 private:
  void feed(const char* data, std::size_t n);
  void scan(unsigned char c);
  void on_csi();
  void answer(const std::string& bytes);
  void poll_child(bool block);
  void drain_stderr();
  static int on_termprop(VTermProp prop, VTermValue* val, void* user);
  static void on_output(const char* s, std::size_t len, void* user);

  Options opt_;
  int rows_, cols_;
  int master_ = -1, slave_ = -1, err_ = -1;
  int other_master_ = -1, other_slave_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool stopped_ = false;
  int continues_ = 0;
  std::optional<Exit> exit_;
  termios initial_{};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string to_child_;  // answers not yet written
  std::string stderr_;
  std::size_t bytes_ = 0;
  std::string recorded_;
  std::string utf8_carry_;  // the start of a character cut off by a read
  void* from_set_ = nullptr;  // iconv descriptor for terminal_set

  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int cursor_shape_ = 1;

  // The scanner of the program's output for the sequences the tests follow.
  enum class Scan { Ground, Esc, Csi, Str, StrEsc } scan_ = Scan::Ground;
  std::string csi_;
  std::vector<std::pair<int, bool>> modes_;
  int kbd_queries_ = 0, kbd_pushes_ = 0, kbd_pops_ = 0, da_queries_ = 0;
  std::vector<int> kbd_stack_;
  int bells_ = 0;
  std::vector<SizeRequest> size_requests_;
  // A size request the terminal is yet to carry out, and when.
  std::optional<SizeRequest> pending_resize_;
  std::chrono::steady_clock::time_point resize_due_{};
};

// A key report of the keyboard protocol: CSI code u for a press, with
// modifiers and event type (1 press, 2 repeat, 3 release) when given.
std::string protocol_key(unsigned code, int modifiers = 1, int event = 1);

// The whole screen as UTF-8 rows, for failure messages.
std::string dump(const Session& s);

}  // namespace kalip::pty
