/*
 * Checks the line editor by typing whole key scripts into a fresh editor and comparing what is
 * left. line_keys() turns a script into keys, feed() passes them on in order and keeps each
 * outcome, and the tables then look at the final line, index and mode or at the last outcome.
 * Because every script starts from an empty line in overwrite mode, it must first type the text
 * and set the mode its last key needs.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/tests/line_keys.h"

namespace kalip {
namespace {

// The editor as the last key left it, with one outcome per key in script order.
struct Fed {
  LineEditor editor;
  std::vector<LineEditor::Outcome> outcomes;
};

// One editor takes all the keys, so each key acts on the state left by those before it. An empty
// script gives an untouched editor and no outcomes.
Fed feed(const std::string& script) {
  Fed f;
  for (Key k : testing::line_keys(script)) f.outcomes.push_back(f.editor.feed(k));
  return f;
}

// Exactly kMaxLength characters, all 7, so that an 8 or a blank that got in would show in the
// comparison.
const std::string k255(255, '7');

// The state expected after the whole script; insert is the mode at the end, not at the start.
struct EditCase {
  std::string keys;
  std::string line;
  std::size_t index;
  bool insert;
};

// In "123{Left}{Left}{Ins}x" the index goes 3, 2, 1, then x is inserted at 1: the line is "1x23",
// the index 2 and insert mode still on.
TEST(LineEditor, KeySequencesGiveLineIndexAndMode) {
  // Where a script has {Ins} twice around a cursor move, the move has already ended insert mode
  // and the second {Ins} turns it on again. In "{Ins}12{Home}{Ins}{Right}" the final false is thus
  // the work of {Right}. The literal "\x87" "ab" is split because a and b are hex digits and would
  // be read as part of the escape. The control character case gives its length and adds the code 0
  // apart, since a plain literal would end there.
  const EditCase cases[] = {
      // typing: overwrite replaces, insert moves the rest right
      {"", "", 0, false},
      {"-1.5E2", "-1.5E2", 6, false},
      {"123{Left}{Left}x", "1x3", 2, false},
      {"123{Left}{Left}{Ins}x", "1x23", 2, true},
      {"123{Left}{Left}{^R}xy", "1xy23", 3, true},
      {"123{Ins}{Ins}", "123", 3, false},
      {"{Ins}{Home}", "", 0, false},
      // Enter ends insert mode
      {"{Ins}12{Enter}", "12", 2, false},
      {"{Ins}12{^M}", "12", 2, false},
      // Backspace, and at the start the character under the cursor
      {"12{BS}", "1", 1, false},
      {"12{^H}", "1", 1, false},
      {"123{Left}{BS}", "13", 1, false},
      {"12{Home}{BS}", "2", 0, false},
      {"{BS}", "", 0, false},
      {"{Ins}12{BS}", "1", 1, true},
      // Delete
      {"123{Home}{Del}", "23", 0, false},
      {"12{Del}", "12", 2, false},
      {"{Ins}123{Left}{Ins}{Del}", "12", 2, true},
      // Left, Right and their twins; Right at the end appends a blank
      {"12{Left}", "12", 1, false},
      {"12{^]}", "12", 1, false},
      {"{Home}{Left}", "", 0, false},
      {"{Ins}1{Left}", "1", 0, false},
      {"12{Right}", "12 ", 3, false},
      {"12{^\\}", "12 ", 3, false},
      {"12{Home}{Right}", "12", 1, false},
      {"{Ins}12{Home}{Ins}{Right}", "12", 1, false},
      // Home and End
      {"12{Home}", "12", 0, false},
      {"12{^K}", "12", 0, false},
      {"12{Home}{End}", "12", 2, false},
      {"12{Home}{^N}", "12", 2, false},
      {"{Ins}12{Home}{Ins}{End}", "12", 2, false},
      // word moves: a word is a run of 0-9 A-Z a-z
      {"ab cd{CLeft}", "ab cd", 3, false},
      {"ab cd{^B}{^B}", "ab cd", 0, false},
      {"ab  cd{Left}{CLeft}", "ab  cd", 4, false},
      {"ab  {CLeft}", "ab  ", 0, false},
      {"ab,cd{^B}", "ab,cd", 3, false},
      {"1.5E2{CLeft}", "1.5E2", 2, false},
      {"{#135}ab{CLeft}", "\x87" "ab", 1, false},
      {"ab cd{Home}{CRight}", "ab cd", 3, false},
      {"ab cd{Home}{^F}{^F}", "ab cd", 5, false},
      {"ab  {Home}{CRight}", "ab  ", 4, false},
      {"{#135}ab{Home}{CRight}", "\x87" "ab", 1, false},
      {"{Ins}ab cd{Home}{Ins}{CRight}", "ab cd", 3, false},
      {"{Ins}ab cd{Ins}{CLeft}", "ab cd", 3, false},
      // Ctrl+End deletes to the end, Esc the whole line
      {"12345{Left}{Left}{CEnd}", "123", 3, false},
      {"12345{Left}{Left}{^E}", "123", 3, false},
      {"{Ins}12{Left}{Ins}{CEnd}", "1", 1, false},
      {"123{Left}{Esc}", "", 0, false},
      {"123{^U}", "", 0, false},
      {"{Ins}1{Ins}{Esc}", "", 0, false},
      // Tab: blanks up to the next multiple of 8, typed as characters
      {"12{Tab}", "12      ", 8, false},
      {"{^I}", "        ", 8, false},
      {"12345678{Tab}", "12345678        ", 16, false},
      {"123456789{Home}{Tab}", "        9", 8, false},
      {"123456789{Home}{Ins}{Tab}", "        123456789", 8, true},
      // keys that do nothing
      {"12{^J}", "12", 2, false},
      {"{Ins}1{Ins}{^J}", "1", 1, false},
      {"{Ins}12{F1}{F12}{x60}", "12", 2, true},
      // refused keys leave line and mode alone
      {"{Ins}12{Up}{Down}{x73}{x81}{x119}{x132}{x118}{x15}{x30}{x104}{^G}{^L}{^T}{x255}",
       "12", 2, true},
      // every other character goes into the line, control characters too
      {"{^A}{^D}{^O}{^P}{^Q}{^S}{^V}{^W}{^X}{^Y}{^Z}{#30}{#31}{#0}",
       std::string("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x1e\x1f", 13) + '\0', 14,
       false},
      {"{#135}{#166}{#128}", "\x87\xa6\x80", 3, false},
      // the length limit of 255
      {k255 + "8", k255, 255, false},
      {k255 + "{Home}8", "8" + k255.substr(1), 1, false},
      {k255 + "{Home}{Ins}8", k255, 0, true},
      {k255 + "{Right}", k255, 255, false},
      {std::string(250, '1') + "{Tab}", std::string(250, '1') + "     ", 255, false},
  };
  for (const EditCase& c : cases) {
    // Puts the script into a failure message, the only way to tell which row failed.
    SCOPED_TRACE(c.keys);
    const Fed f = feed(c.keys);
    EXPECT_EQ(f.editor.line(), c.line);
    EXPECT_EQ(f.editor.index(), c.index);
    EXPECT_EQ(f.editor.insert_mode(), c.insert);
  }
}

// The keys before the last one only prepare the state; their outcomes are not compared.
struct OutcomeCase {
  std::string keys;  // the outcome of the last key counts
  LineEditor::Outcome outcome;
};

// Tells apart outcomes that leave the same line, such as {Esc} on an empty line, which is Nothing,
// and after "1", which is Changed.
TEST(LineEditor, OutcomeOfTheLastKey) {
  using O = LineEditor::Outcome;
  // The two Tab rows sit on either side of the limit. From 246 two blanks reach 248, a multiple of
  // 8, so the result is Changed; from 250 the next multiple is 256, so the Tab runs into 255 and
  // gives Beep. The rows with {Right} show the same for one key: Moved inside the line, Changed
  // when it appends a blank, Beep when the line is full.
  const OutcomeCase cases[] = {
      {"1", O::Changed},       {"1{Left}", O::Moved},     {"{Left}", O::Nothing},
      {"1{Home}{Right}", O::Moved}, {"1{Right}", O::Changed}, {"{Ins}", O::Nothing},
      {"{Enter}", O::Done},    {"{^M}", O::Done},         {"12{^C}", O::Break},
      {"{x0}", O::Break},      {"{F1}", O::Nothing},      {"{x68}", O::Nothing},
      {"{x133}", O::Nothing},  {"{F12}", O::Nothing},     {"{Up}", O::Beep},
      {"{Down}", O::Beep},     {"{x73}", O::Beep},        {"{x81}", O::Beep},
      {"{x119}", O::Beep},     {"{x132}", O::Beep},       {"{x118}", O::Beep},
      {"{x15}", O::Beep},      {"{x30}", O::Beep},        {"{x84}", O::Beep},
      {"{x120}", O::Beep},     {"{x255}", O::Beep},       {"{^G}", O::Beep},
      {"{^L}", O::Beep},       {"{^T}", O::Beep},         {"{^J}", O::Nothing},
      {"{Esc}", O::Nothing},   {"1{Esc}", O::Changed},    {"{Del}", O::Nothing},
      {k255 + "8", O::Beep},   {k255 + "{Right}", O::Beep}, {k255 + "{Tab}", O::Beep},
      {std::string(250, '1') + "{Tab}", O::Beep},
      {std::string(246, '1') + "{Tab}", O::Changed},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // back() needs at least one outcome, so a row with an empty script must not be added here.
    EXPECT_EQ(feed(c.keys).outcomes.back(), c.outcome);
  }
}

// Counts refusals over the whole script, so a key refused too early fails the test even if the
// final line looks right.
TEST(LineEditor, EveryKeyBeforeTheLimitIsTakenAndTheNextRefused) {
  std::string script(254, '1');
  // The 2 is character 255 and still fits. {Home} and {Ins} then make the 3 an insertion; in
  // overwrite mode it would replace the first 1 and be accepted.
  script += "2{Home}{Ins}3";
  const Fed f = feed(script);
  EXPECT_EQ(f.editor.line(), std::string(254, '1') + "2");
  int refused = 0;
  // The comparison adds 1 for a Beep and 0 for any other outcome.
  for (auto o : f.outcomes) refused += o == LineEditor::Outcome::Beep;
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(f.outcomes.back(), LineEditor::Outcome::Beep);
}

}  // namespace
}  // namespace kalip
