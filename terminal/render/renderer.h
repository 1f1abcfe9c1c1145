// Puts the cell screen on a real terminal: keeps a copy of what the
// terminal shows and writes only what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "terminal/model/screen.h"

namespace kalip {

struct TermCaps {
  enum class Colour : std::uint8_t { Ansi16, Indexed256, TrueColour };
  enum class Charset : std::uint8_t { Utf8, Cp857, Other };
  Colour colour = Colour::Ansi16;
  Charset charset = Charset::Utf8;
  std::string charset_name;    // the locale's code set, for Other (iconv)
  bool linux_console = false;  // TERM=linux: palette by its own sequences
  bool cursor_style = true;    // the cursor-shape sequence is understood

  // From TERM, COLORTERM and the locale's code set.
  static TermCaps from_environment();
};

class Renderer {
 public:
  explicit Renderer(TermCaps caps);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The terminal's size; the copy of its contents becomes unknown. In a
  // larger terminal the screen is shown in its middle, the rest of the
  // window in the terminal's own colours.
  void resize(int rows, int cols);
  // The copy becomes unknown: the next frame repaints in full.
  void invalidate();
  // Appends the bytes that make the terminal show `screen`.
  void frame(const Screen& screen, std::string& out);
  // Sequences to take the terminal over (the next frame repaints in full),
  // and to give it back as it was. leave() gives the same bytes whatever
  // the state and changes nothing, so it can be computed ahead of need.
  void enter(std::string& out);
  void leave(std::string& out);

  // The terminal's character set, as found out after start-up (a terminal
  // that decodes UTF-8 where the locale's code set is another); `name` is
  // the code set for Other, as iconv knows it. The next frame repaints in
  // full.
  void set_charset(TermCaps::Charset charset, std::string name = {});

  const TermCaps& caps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kalip
