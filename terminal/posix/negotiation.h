// The questions asked of the terminal at start-up, all in one round trip.
#pragma once

#include <cstdint>
#include <vector>

#include "terminal/decoder/key_decoder.h"
#include "terminal/model/input_pump.h"
#include "terminal/posix/output.h"
#include "terminal/render/renderer.h"

namespace kalip::posix {

struct Answers {
  // It answered the query of its flags before the device attributes that
  // every terminal answers.
  bool keyboard_protocol = false;
  // A two-byte UTF-8 character moved its cursor by one column.
  bool decodes_utf8 = false;
};

// How long the terminal has to answer.
inline constexpr std::int64_t kAnswerUs = 300'000;

// Asks on `out` what the terminal speaks and waits for the answers on
// `pump`, whose input goes through `decoder`; `ask_utf8` adds the test of
// whether it decodes UTF-8, which writes a character on row 2 (the cursor
// is then somewhere unknown). Keys typed meanwhile go to `typed`. A
// terminal that answers nothing costs kAnswerUs and gets no for
// everything; so does one that goes away meanwhile, or a program that must
// end.
Answers negotiate(Output& out, InputPump& pump, KeyDecoder& decoder, std::vector<InputEvent>& typed,
                  bool ask_utf8);

// Whether to ask about UTF-8: the locale's code set is another one, and the
// terminal has a row 2 to test it on.
bool worth_asking_utf8(const TermCaps& caps, int rows);

// The output set from the answers: UTF-8 where the terminal decodes it,
// else the locale's own (the renderer draws what that set lacks from the
// line-drawing set and plain letters).
void choose_output_set(const Answers& answers, Renderer& renderer);

}  // namespace kalip::posix
