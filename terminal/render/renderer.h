// Puts the cell screen on a real terminal: keeps a copy of what the
// terminal shows and writes only what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "terminal/model/screen.h"

namespace kalip {

// Turns a character into the bytes of a character set the renderer does
// not know itself (TermCaps::Charset::Other). The back end supplies it, so
// that the renderer needs no converter of its own: the POSIX back end's
// goes through iconv to the locale's code set.
class GlyphEncoder {
 public:
  virtual ~GlyphEncoder() = default;
  // The bytes that show `glyph` in the set; empty where the set lacks it.
  virtual std::string encode(char32_t glyph) const = 0;
};

// What the terminal understands, as the back end found out; the renderer
// reads no environment.
struct TermCaps {
  enum class Colour : std::uint8_t { Ansi16, Indexed256, TrueColour };
  // Utf8 and Cp857 the renderer writes itself; Other through `encoder`.
  enum class Charset : std::uint8_t { Utf8, Cp857, Other };
  Colour colour = Colour::Ansi16;
  Charset charset = Charset::Utf8;
  // For Other; without one (the set cannot be converted) only ASCII is
  // taken as it is, the rest drawn from the line-drawing set and ASCII.
  std::shared_ptr<const GlyphEncoder> encoder;
  bool linux_console = false;  // TERM=linux: palette by its own sequences
  bool cursor_style = true;    // the cursor-shape sequence is understood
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
  // that decodes UTF-8 where the locale's code set is another); `encoder`
  // as in TermCaps, for Other. The next frame repaints in full.
  void set_charset(TermCaps::Charset charset, std::shared_ptr<const GlyphEncoder> encoder = {});

  const TermCaps& caps() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kalip
