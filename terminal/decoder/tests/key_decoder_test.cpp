#include "terminal/decoder/key_decoder.h"
#include "terminal/testing/key_oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "terminal/model/cp857.h"

namespace kalip {
namespace {

using Events = std::vector<InputEvent>;

InputEvent C(int c) { return InputEvent::of(Key::ch(static_cast<std::uint8_t>(c))); }
InputEvent X(int s) { return InputEvent::of(Key::ext(static_cast<std::uint8_t>(s))); }
const InputEvent D = InputEvent::key_down();
const InputEvent kUnk = X(scan::kUnknown);
InputEvent Alt(char letter) { return X(scan::alt_letter(letter)); }

std::string show(const Events& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == InputEvent::Kind::KeyDown) {
      s += "[down]";
    } else {
      s += e.key.extended ? "[ext " : "[ch ";
      s += std::to_string(e.key.code) + "]";
    }
  }
  return s;
}

std::string printable(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 27) {
      s += "ESC ";
    } else if (c < 32 || c >= 127) {
      s += "\\x" + std::to_string(c) + " ";
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

// Feeds `bytes` at time 0 in one burst (or one byte per feed, 1 ms apart,
// as a slow line delivers them) and resolves what is held back afterwards.
Events decode(const std::string& bytes, bool protocol, bool byte_by_byte) {
  KeyDecoder d;
  d.set_keyboard_protocol(protocol);
  Events out;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::int64_t t = 0;
  if (byte_by_byte) {
    for (std::size_t i = 0; i < bytes.size(); ++i, t += 1'000) d.feed(p + i, 1, t, out);
  } else {
    d.feed(p, bytes.size(), t, out);
  }
  d.expire(t + KeyDecoder::kSequenceTimeoutUs + 1'000, out);
  EXPECT_EQ(d.deadline(), KeyDecoder::kNoDeadline);
  EXPECT_EQ(d.held_back(), 0u);
  return out;
}

struct Case {
  std::string bytes;
  Events keys;
};

void check_table(const std::vector<Case>& table, bool protocol) {
  for (const auto& c : table) {
    for (bool split : {false, true}) {
      const Events got = decode(c.bytes, protocol, split);
      EXPECT_EQ(show(got), show(c.keys))
          << "bytes: " << printable(c.bytes) << (split ? " (one byte per feed)" : "");
    }
  }
}

const std::string E = "\x1b";

TEST(KeyDecoderTest, BytesToKeys) {
  const std::vector<Case> table = {
      // Character keys and control bytes.
      {"a", {C('a')}},
      {"Z9 ~", {C('Z'), C('9'), C(' '), C('~')}},
      {"\x03", {C(3)}},
      {"\r", {C(13)}},
      {"\n", {C(10)}},
      {"\t", {C(9)}},
      {"\x08", {C(8)}},
      {"\x7f", {C(8)}},
      {"\x1c\x1d\x1e\x1f", {C(28), C(29), C(30), C(31)}},
      {std::string(1, '\0'), {X(3)}},
      // UTF-8 Turkish letters in code page 857.
      {"Çç", {C(0x80), C(0x87)}},
      {"Ğğ", {C(0xA6), C(0xA7)}},
      {"İı", {C(0x98), C(0x8D)}},
      {"Öö", {C(0x99), C(0x94)}},
      {"Şş", {C(0x9E), C(0x9F)}},
      {"Üü", {C(0x9A), C(0x81)}},
      // Characters the code page lacks.
      {"€", {kUnk}},
      {"Ж", {kUnk}},
      {"\xF0\x9F\x98\x80", {kUnk}},
      // Broken UTF-8, or the bytes of another character set (a Latin-5
      // terminal's "ş"): each byte is refused once, as a character the code
      // page lacks is. Bytes 0x80..0x9F are C1 controls and give nothing.
      {"\x80", {}},
      {"\xC3" "a", {kUnk, C('a')}},
      {"\xFF\xFE" "b", {kUnk, kUnk, C('b')}},
      {"\xC0\xAF", {kUnk, kUnk}},
      {"\xED\xA0\x80", {kUnk, kUnk}},
      {"\xF4\x90\x80\x80", {kUnk}},  // 0x90 begins a string
      {"\xE2\x82", {kUnk}},            // cut off
      {"\xE2\x82" "x", {kUnk, C('x')}},
      {E + "\xC3", {kUnk}},
      // Cursor and editing keys, CSI and SS3 forms.
      {E + "[A" + E + "[B" + E + "[C" + E + "[D",
       {X(scan::kUp), X(scan::kDown), X(scan::kRight), X(scan::kLeft)}},
      {E + "OA" + E + "OB" + E + "OC" + E + "OD",
       {X(scan::kUp), X(scan::kDown), X(scan::kRight), X(scan::kLeft)}},
      {E + "[H" + E + "[F" + E + "OH" + E + "OF",
       {X(scan::kHome), X(scan::kEnd), X(scan::kHome), X(scan::kEnd)}},
      {E + "[1~" + E + "[7~" + E + "[4~" + E + "[8~",
       {X(scan::kHome), X(scan::kHome), X(scan::kEnd), X(scan::kEnd)}},
      {E + "[2~" + E + "[3~" + E + "[5~" + E + "[6~",
       {X(scan::kInsert), X(scan::kDelete), X(scan::kPageUp), X(scan::kPageDown)}},
      // Modifier parameters.
      {E + "[1;5D", {X(scan::kCtrlLeft)}},
      {E + "[1;5C", {X(scan::kCtrlRight)}},
      {E + "[1;5F", {X(scan::kCtrlEnd)}},
      {E + "[1;5H", {X(scan::kCtrlHome)}},
      {E + "[5;5~", {X(scan::kCtrlPageUp)}},
      {E + "[6;5~", {X(scan::kCtrlPageDown)}},
      {E + "[3;5~", {X(scan::kCtrlDelete)}},
      {E + "[1;5A" + E + "[1;5B", {X(scan::kCtrlUp), X(scan::kCtrlDown)}},
      {E + "[1;2A", {X(scan::kUp)}},
      {E + "[1;6D", {X(scan::kCtrlLeft)}},
      {E + "[1;3A", {X(scan::kAltUp)}},
      {E + "[1;9A", {X(scan::kAltUp)}},
      {E + "[2;3~", {X(scan::kAltInsert)}},
      {E + "[1;7A", {kUnk}},
      {E + "[1;17A", {kUnk}},
      // Function keys.
      {E + "OP" + E + "OQ" + E + "OR" + E + "OS",
       {X(scan::kF1), X(scan::kF1 + 1), X(scan::kF1 + 2), X(scan::kF1 + 3)}},
      {E + "[11~" + E + "[12~" + E + "[13~" + E + "[14~",
       {X(scan::kF1), X(scan::kF1 + 1), X(scan::kF1 + 2), X(scan::kF1 + 3)}},
      {E + "[15~" + E + "[17~" + E + "[21~",
       {X(scan::kF1 + 4), X(scan::kF1 + 5), X(scan::kF10)}},
      {E + "[23~" + E + "[24~", {X(scan::kF11), X(scan::kF12)}},
      {E + "[1;2P", {X(scan::kShiftF1)}},
      {E + "O2P", {X(scan::kShiftF1)}},
      {E + "[1;5Q", {X(scan::kCtrlF1 + 1)}},
      {E + "[1;3S", {X(scan::kAltF1 + 3)}},
      {E + "[1;2R", {X(scan::kShiftF1 + 2)}},
      {E + "[15;2~", {X(scan::kShiftF1 + 4)}},
      {E + "[21;3~", {X(scan::kAltF1 + 9)}},
      {E + "[23;2~" + E + "[24;2~", {X(scan::kShiftF11), X(scan::kShiftF12)}},
      {E + "[23;5~" + E + "[24;5~", {X(scan::kCtrlF11), X(scan::kCtrlF12)}},
      {E + "[23;3~" + E + "[24;3~", {X(scan::kAltF11), X(scan::kAltF12)}},
      {E + "[1;6P", {kUnk}},
      // Linux console.
      {E + "[[A" + E + "[[E", {X(scan::kF1), X(scan::kF1 + 4)}},
      // Ctrl and Shift marked in the sequence itself (O a..d, [ a..d, ^ $ @).
      {E + "Od" + E + "Oc", {X(scan::kCtrlLeft), X(scan::kCtrlRight)}},
      {E + "Oa" + E + "Ob", {X(scan::kCtrlUp), X(scan::kCtrlDown)}},
      {E + "[d" + E + "[a", {X(scan::kLeft), X(scan::kUp)}},
      {E + "[5^", {X(scan::kCtrlPageUp)}},
      {E + "[11^", {X(scan::kCtrlF1)}},
      {E + "[2$", {X(scan::kInsert)}},
      {E + "[23$", {X(scan::kShiftF11)}},
      {E + "[24@", {kUnk}},
      {E + "[25~" + E + "[34~", {X(scan::kShiftF1 + 2), X(scan::kShiftF1 + 9)}},
      {E + E + "[A", {X(scan::kAltUp)}},
      {E + E + "OP", {X(scan::kAltF1)}},
      {E + "[Z", {X(scan::kShiftTab)}},
      // Keypad in application mode.
      {E + "OM" + E + "Oj" + E + "Ok" + E + "Op" + E + "Oy",
       {C(13), C('*'), C('+'), C('0'), C('9')}},
      {E + "O5v" + E + "O3p", {kUnk, X(scan::kAlt1 + 9)}},
      // Esc prefix: Alt with the key.
      {E + "a", {Alt('a')}},
      {E + "X", {Alt('x')}},
      {E + "1" + E + "9" + E + "0",
       {X(scan::kAlt1), X(scan::kAlt1 + 8), X(scan::kAlt1 + 9)}},
      {E + "-" + E + "=", {X(scan::kAltMinus), X(scan::kAltEquals)}},
      {E + ",", {X(scan::kAltOther)}},
      {E + "ç", {X(scan::kAltOther)}},
      {E + "\r" + E + "\t" + E + "\x7f",
       {X(scan::kAltEnter), X(scan::kAltTab), X(scan::kAltBackspace)}},
      {E + "\x01", {kUnk}},
      // Held back until the timeout.
      {E, {C(27)}},
      {E + E, {X(scan::kAltEsc)}},
      {E + E + "q", {X(scan::kAltEsc), C('q')}},
      {E + "[", {X(scan::kAltOther)}},
      {E + "O", {Alt('o')}},
      {E + "[1;5", {}},
      // Sequences that are no key: dropped, each byte once.
      {E + "[99~x", {C('x')}},
      {E + "[1;5Xy", {C('y')}},
      {E + "[?25hz", {C('z')}},
      {E + "[I" + E + "[O", {}},
      {E + "[12;40R" + E + "[1;1R", {}},
      {E + "[<0;10;5M", {}},
      {E + "O~", {}},
      // ESC O and a byte that ends no sequence is Alt+O and that byte; after
      // Esc Esc or the 8-bit SS3 the cut sequence gives nothing.
      {E + "O!", {Alt('o'), C('!')}},
      {E + E + "O!", {C('!')}},
      {"\x8f!" "\xC2\x8F!", {C('!'), C('!')}},
      {E + "O125P", {C('5'), C('P')}},  // at most two digits
      {E + "[\r", {C(13)}},
      {E + "[1;5" + E + "[B", {X(scan::kDown)}},
      {E + "[200~hi" + E + "[201~", {C('h'), C('i')}},
      // Keyboard protocol reports while it is off.
      {E + "[97u", {}},
      // Terminal strings are parsed to their end and give nothing: OSC,
      // DCS, SOS, PM and APC, ended by BEL or ST, 7-bit and 8-bit forms.
      {E + "]11;rgb:0000/0000/0000\x07", {}},
      {E + "]11;rgb:0000/0000/0000" + E + "\\", {}},
      {E + "P1+r544e=787465726d" + E + "\\", {}},
      {E + "Xsos" + E + "\\" + E + "^pm\x07" + E + "_Gi=1;OK" + E + "\\", {}},
      {"\x9d" "11;rgb:0000/0000/0000\x9c", {}},
      {"\x90" "1+r544e=787465726d\x9c" "\x98" "s\x9c" "\x9e" "p\x07" "\x9f" "a\x9c", {}},
      {"\xC2\x9D" "0;x\xC2\x9C", {}},
      {E + "]0;\u271C\x07" "z", {C('z')}},  // 0x9C inside a character ends nothing
      {E + "]0;title" + E + "[A", {X(scan::kUp)}},  // an Esc ends a string
      {E + "]0;t\x07" "5", {C('5')}},
      {E + E + "]0;t\x07", {C(27)}},
      // The 8-bit CSI and SS3 introducers, raw and in UTF-8.
      {"\x9b" "1;5D" "\x9b" "A", {X(scan::kCtrlLeft), X(scan::kUp)}},
      {"\x8f" "P" "\xC2\x9B" "B", {X(scan::kF1), X(scan::kDown)}},
      {"\x9b" "12;40R" "\x9b" "?62;22c" "\x9b" "1;5", {}},
      // A string introducer alone is Alt with its key once the time is up.
      {E + "]", {X(scan::kAltOther)}},
      {E + "P", {Alt('p')}},
      // Mouse reports give nothing: X10 (CSI M and three bytes of any
      // value: a press at column 17 row 5, a release, a far column), SGR
      // and urxvt; the keys around them stay.
      {"1" + E + "[M 1%2", {C('1'), C('2')}},
      {E + "[M#1%" + E + "[M\xff\xff\xff" "x", {C('x')}},
      {E + "[M" + E + "[A" "y", {C('y')}},  // the bytes are the report's, whatever they are
      {"\x9b" "M 1%" "\xC2\x9B" "M 1%" "z", {C('z')}},
      {E + E + "[M 1%", {}},
      {E + "[<0;17;5M" + E + "[<0;17;5m" + E + "[32;17;5M", {}},
      // Cut short, a report is thrown away at the end of the wait.
      {E + "[M 1", {}},
  };
  check_table(table, false);
}

TEST(KeyDecoderTest, KeyboardProtocolReports) {
  const std::vector<Case> table = {
      // Press, repeat, release.
      {E + "[97u", {C('a')}},
      {E + "[97;1:1u", {C('a')}},
      {E + "[97;1:2u", {C('a')}},
      {E + "[97;1:3u", {}},
      {E + "[97;;97u", {C('a')}},
      {E + "[97;1:1;97u" + E + "[97;1:3u", {C('a')}},
      // Shift: from the text, or applied to the key code without one.
      {E + "[97;2;65u", {C('A')}},
      {E + "[97;2u", {C('A')}},
      {E + "[49:33;2u", {C('!')}},
      {E + "[97;65u", {C('A')}},
      {E + "[97;66u", {C('a')}},
      // Turkish text.
      {E + "[231;;231u", {C(0x87)}},
      {E + "[105;2;304u", {C(0x98)}},
      {E + "[305u", {C(0x8D)}},
      {E + "[305;2u", {C('I')}},
      {E + "[231;2u", {C(0x80)}},
      {E + "[287;;287u", {C(0xA7)}},
      {E + "[1046;;1046u", {kUnk}},
      {E + "[97;;97:98u", {C('a'), C('b')}},
      {E + "[97;;7u", {}},
      // Ctrl and Alt.
      {E + "[99;5u", {C(3)}},
      {E + "[99;6u", {C(3)}},
      {E + "[99;5:3u", {}},
      {E + "[109;5u" + E + "[106;5u", {C(13), C(10)}},
      {E + "[32;5u", {X(3)}},
      {E + "[93;5u", {C(29)}},
      {E + "[120;3u", {Alt('x')}},
      {E + "[120;4;88u", {Alt('x')}},
      {E + "[49;3u", {X(scan::kAlt1)}},
      {E + "[44;3u", {X(scan::kAltOther)}},
      {E + "[113;7;64u", {C('@')}},
      {E + "[113;7u", {kUnk}},
      {E + "[97;9u", {kUnk}},
      // Enter, Tab, Backspace, Esc.
      {E + "[13u" + E + "[13;3u" + E + "[13;5u", {C(13), X(scan::kAltEnter), C(10)}},
      {E + "[127;5u", {C(127)}},
      {E + "[9u" + E + "[9;2u" + E + "[9;3u",
       {C(9), X(scan::kShiftTab), X(scan::kAltTab)}},
      {E + "[127u" + E + "[127;3u", {C(8), X(scan::kAltBackspace)}},
      {E + "[27u" + E + "[27;3u" + E + "[27;1:3u", {C(27), X(scan::kAltEsc)}},
      // Modifier and lock keys alone: key-down events, no key.
      {E + "[57441;2u", {D}},
      {E + "[57441;1:3u", {}},
      {E + "[57442;5:2u", {D}},
      {E + "[57443;3:1u" + E + "[57443;1:3u", {D}},
      {E + "[57449;3u" + E + "[57454u", {D, D}},
      {E + "[57358u" + E + "[57359u" + E + "[57360u", {D, D, D}},
      {E + "[57362u" + E + "[57362;5u", {D, X(scan::kCtrlBreak)}},
      // Keypad.
      {E + "[57399u" + E + "[57400;;49u" + E + "[57413u", {C('0'), C('1'), C('+')}},
      {E + "[57414u" + E + "[57419u" + E + "[57424;5u",
       {C(13), X(scan::kUp), X(scan::kCtrlEnd)}},
      {E + "[57427u", {D}},
      {E + "[57405;5u" + E + "[57412;5u", {kUnk, kUnk}},
      // Legacy-letter and number forms with event types.
      {E + "[A" + E + "[1;1:1A" + E + "[1;1:2A" + E + "[1;1:3A",
       {X(scan::kUp), X(scan::kUp), X(scan::kUp)}},
      {E + "[1;5:1D" + E + "[1;5:3D", {X(scan::kCtrlLeft)}},
      {E + "[3;5:2~" + E + "[3;1:3~", {X(scan::kCtrlDelete)}},
      {E + "[13~" + E + "[1;2:1P" + E + "[1;2:3P",
       {X(scan::kF1 + 2), X(scan::kShiftF1)}},
      {E + "[1;33A", {X(scan::kAltUp)}},
      {E + "[1;9A", {kUnk}},
      // Plain bytes still decode.
      {"a\r\x7f" + E + "[A", {C('a'), C(13), C(8), X(scan::kUp)}},
      // The Esc key comes as CSI 27 u: an ESC byte only starts sequences,
      // and one cut short gives nothing.
      {E, {}},
      {E + "[", {}},
      {E + "]", {}},
      {E + "]11;rgb:0000/0000/0000" + E + "\\" + E + "[27u", {C(27)}},
      {E + E + "]0;t\x07" "a", {C('a')}},  // the Esc before a string is none
  };
  check_table(table, true);
}

TEST(KeyDecoderTest, RepliesAreNoKeys) {
  KeyDecoder d;
  Events out;
  const std::string in = "a" + E + "[?15u" + E + "[?62;22cb" + E + "[?u";
  d.feed(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), 0, out);
  EXPECT_EQ(show(out), show({C('a'), C('b')}));
  const auto r = d.take_replies();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, KeyDecoder::Reply::Kind::KeyboardFlags);
  EXPECT_EQ(r[0].value, 15);
  EXPECT_EQ(r[1].kind, KeyDecoder::Reply::Kind::DeviceAttributes);
  EXPECT_EQ(r[2].kind, KeyDecoder::Reply::Kind::KeyboardFlags);
  EXPECT_EQ(r[2].value, 0);
  EXPECT_TRUE(d.take_replies().empty());
}

// A cursor position report below row 1 is an answer; on row 1 the same
// form is Shift+F3 and stays a key.
TEST(KeyDecoderTest, CursorPositionBelowRowOneIsAReply) {
  KeyDecoder d;
  Events out;
  const std::string in = E + "[2;3R" + E + "[1;2R" + E + "[12;80R";
  d.feed(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), 0, out);
  EXPECT_EQ(show(out), show({X(scan::kShiftF1 + 2)}));
  const auto r = d.take_replies();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].kind, KeyDecoder::Reply::Kind::CursorPosition);
  EXPECT_EQ(r[0].value, 2);
  EXPECT_EQ(r[0].col, 3);
  EXPECT_EQ(r[1].value, 12);
  EXPECT_EQ(r[1].col, 80);
}

// A cursor position report needs a row and a column, both set: without
// them the form is no answer (and no key).
TEST(KeyDecoderTest, CursorPositionWithoutRowAndColumnIsNoReply) {
  KeyDecoder d;
  Events out;
  const std::string in = E + "[5;0R" + E + "[5;3;1R" + E + "[5R" + E + "[0;3R";
  d.feed(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), 0, out);
  EXPECT_EQ(show(out), show({}));
  EXPECT_TRUE(d.take_replies().empty());
}

class KeyDecoderTiming : public ::testing::Test {
 protected:
  static constexpr std::int64_t kSequenceMs = KeyDecoder::kSequenceTimeoutUs / 1000;
  void feed(const std::string& s, std::int64_t t_ms) {
    d.feed(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), t_ms * 1000, out);
  }
  void expire(std::int64_t t_ms) { d.expire(t_ms * 1000, out); }
  KeyDecoder d;
  Events out;
};

TEST_F(KeyDecoderTiming, LoneEscWaitsForTheTimeout) {
  feed(E, 100);
  EXPECT_EQ(d.deadline(), 100'000 + KeyDecoder::kEscTimeoutUs);
  expire(110);
  EXPECT_TRUE(out.empty());
  expire(140);
  EXPECT_EQ(show(out), show({C(27)}));
  EXPECT_EQ(d.deadline(), KeyDecoder::kNoDeadline);
}

TEST_F(KeyDecoderTiming, SequenceSplitWithinTheTimeout) {
  feed(E, 0);
  feed("[", 10);
  feed("1;5", 20);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.deadline(), 20'000 + KeyDecoder::kSequenceTimeoutUs);
  feed("D", 30);
  EXPECT_EQ(show(out), show({X(scan::kCtrlLeft)}));
  EXPECT_EQ(d.deadline(), KeyDecoder::kNoDeadline);
}

TEST_F(KeyDecoderTiming, EscThenUpWithinTheTimeoutIsUp) {
  feed(E, 0);
  expire(10);
  feed("[A", 10);
  EXPECT_EQ(show(out), show({X(scan::kUp)}));
}

TEST_F(KeyDecoderTiming, BytesAfterTheTimeoutResolveTheEscFirst) {
  // The caller missed the deadline: the Esc is still an Esc key.
  feed(E, 0);
  feed("[A", 50);
  EXPECT_EQ(show(out), show({C(27), C('['), C('A')}));
}

TEST_F(KeyDecoderTiming, SplitUtf8) {
  feed("\xC4", 0);
  EXPECT_TRUE(out.empty());
  feed("\xB0", 5);
  EXPECT_EQ(show(out), show({C(0x98)}));
}

TEST_F(KeyDecoderTiming, PasteDecodedInOneGo) {
  std::string paste;
  for (int i = 0; i < 1000; ++i) paste += "12.5\r";
  feed(paste, 0);
  ASSERT_EQ(out.size(), paste.size());
  EXPECT_EQ(show({out[3], out[4]}), show({C('5'), C(13)}));
  EXPECT_EQ(d.deadline(), KeyDecoder::kNoDeadline);
}

TEST_F(KeyDecoderTiming, ParameterFloodIsBounded) {
  feed(E + "[", 0);
  for (int i = 0; i < 1000; ++i) {
    feed("1;", i);
    ASSERT_LE(d.held_back(), KeyDecoder::kMaxSequence);
  }
  EXPECT_TRUE(out.empty());
  feed("Ax", 1000);  // "A" ends the flood
  EXPECT_EQ(show(out), show({C('x')}));
}

TEST_F(KeyDecoderTiming, FloodCutShortEndsAtTheTimeout) {
  feed(E + "[" + std::string(200, '7'), 0);
  EXPECT_TRUE(out.empty());
  expire(kSequenceMs + 1);
  feed("7", kSequenceMs + 10);
  EXPECT_EQ(show(out), show({C('7')}));
}

// While the answers to the start-up queries are awaited, an ESC may be an
// answer's first byte, whose rest comes late over a slow line.
TEST_F(KeyDecoderTiming, WhileAnswersAreAwaitedALoneEscWaitsLikeASequence) {
  d.set_awaiting_answers(true);
  feed(E, 0);
  EXPECT_EQ(d.deadline(), KeyDecoder::kSequenceTimeoutUs);
  expire(kSequenceMs - 1);
  EXPECT_TRUE(out.empty());
  feed("[?62;22c", kSequenceMs - 1);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(d.take_replies().size(), 1u);
  // An Esc key typed meanwhile is the Esc key once the long wait is up.
  feed(E, 2000);
  expire(2000 + kSequenceMs);
  EXPECT_EQ(show(out), show({C(27)}));
  // The answers in: today's short wait, counted from the ESC's arrival.
  out.clear();
  feed(E, 3000);
  d.set_awaiting_answers(false);
  EXPECT_EQ(d.deadline(), 3'000'000 + KeyDecoder::kEscTimeoutUs);
  expire(3040);
  EXPECT_EQ(show(out), show({C(27)}));
}

// Over a slow line any sequence may come in pieces, far apart. The gaps:
// below the Esc timeout, just above it, well above it.
constexpr std::int64_t kGapsMs[] = {1, 40, 60, 500};

struct Split {
  std::string first, second;
  bool protocol;
  Events keys;  // what the two pieces give, whatever the gap
};

TEST(KeyDecoderSplit, StartedSequencesAndStringsWaitForTheirEnd) {
  const std::vector<Split> table = {
      {E + "[?6", "2;22c", false, {}},  // device attributes
      {E + "[?", "15u", false, {}},     // keyboard flags
      {E + "[12;4", "0R", false, {}},   // a cursor report
      {E + "[", "D", false, {X(scan::kLeft)}},
      {E + "[1;5", "D", false, {X(scan::kCtrlLeft)}},
      {E + "O", "P", false, {X(scan::kF1)}},
      {E + "]11;rgb:00", "00/0000/0000\x07", false, {}},
      {E + "]", "11;rgb:0000/0000/0000" + E + "\\", false, {}},
      {E + "P1+r544e", "=787465726d" + E + "\\", false, {}},
      {"\x9d" "11;", "rgb:0000/0000/0000\x9c", false, {}},
      {"\x9b" "1;", "5D", false, {X(scan::kCtrlLeft)}},
      {"\xE2\x82", "\xAC", false, {kUnk}},
      {E, "[27u", true, {C(27)}},  // under the keyboard protocol
      {E + "[97", ";5u", true, {C(1)}},
      {E + "[M", " 1%", false, {}},  // an X10 mouse report
      {E + "[M ", "1%", false, {}},
  };
  for (const Split& c : table) {
    for (std::int64_t gap : kGapsMs) {
      KeyDecoder d;
      d.set_keyboard_protocol(c.protocol);
      Events out;
      const std::int64_t t = gap * 1000;
      d.feed(reinterpret_cast<const std::uint8_t*>(c.first.data()), c.first.size(), 0, out);
      d.expire(t, out);
      d.feed(reinterpret_cast<const std::uint8_t*>(c.second.data()), c.second.size(), t, out);
      d.expire(t + KeyDecoder::kSequenceTimeoutUs, out);
      EXPECT_EQ(show(out), show(c.keys)) << printable(c.first) << " | " << printable(c.second)
                                         << " after " << gap << " ms";
    }
  }
}

// The lone-Esc time itself, in literal times: a Left arrow whose bytes come
// 25 ms apart (as over SSH) is still the arrow; from 35 ms on it is Esc,
// then "[" and "D" typed.
TEST(KeyDecoderSplit, TheLoneEscTimeIs35Ms) {
  const Events left = {X(scan::kLeft)}, typed = {C(27), C('['), C('D')};
  const struct {
    std::int64_t gap_us;
    Events keys;
  } table[] = {
      {1'000, left},  {25'000, left},  {30'000, left},   {34'999, left},
      {35'000, typed}, {36'000, typed}, {100'000, typed},
  };
  for (const auto& c : table) {
    KeyDecoder d;
    Events out;
    const std::string esc = E, rest = "[D";
    d.feed(reinterpret_cast<const std::uint8_t*>(esc.data()), 1, 500'000, out);
    EXPECT_EQ(d.deadline(), 535'000);
    d.expire(500'000 + c.gap_us, out);
    d.feed(reinterpret_cast<const std::uint8_t*>(rest.data()), 2, 500'000 + c.gap_us, out);
    EXPECT_EQ(show(out), show(c.keys)) << c.gap_us << " us";
  }
}

TEST(KeyDecoderSplit, ALoneEscIsTheEscKeyAfterItsShortWait) {
  // A Left arrow whose bytes come 1 ms apart is the arrow; 40 ms and more
  // apart it is Esc, then "[" and "D" typed.
  for (std::int64_t gap : kGapsMs) {
    KeyDecoder d;
    Events out;
    const std::string esc = E, rest = "[D";
    d.feed(reinterpret_cast<const std::uint8_t*>(esc.data()), 1, 0, out);
    d.expire(gap * 1000, out);
    d.feed(reinterpret_cast<const std::uint8_t*>(rest.data()), 2, gap * 1000, out);
    const Events want = gap * 1000 < KeyDecoder::kEscTimeoutUs ? Events{X(scan::kLeft)}
                                                               : Events{C(27), C('['), C('D')};
    EXPECT_EQ(show(out), show(want)) << gap << " ms";
  }
}

TEST_F(KeyDecoderTiming, TheWaitIsShortOnlyForALoneEsc) {
  const std::int64_t shortwait = KeyDecoder::kEscTimeoutUs;
  const std::int64_t longwait = KeyDecoder::kSequenceTimeoutUs;
  const std::vector<std::pair<std::string, std::int64_t>> table = {
      {E, shortwait},          {E + E, shortwait},      {E + "[", longwait},
      {E + "O", longwait},     {E + "]", longwait},     {E + "P", longwait},
      {E + "]0;ti", longwait}, {E + "[1;", longwait},   {"\xC3", longwait},
      {"\x9b", longwait},     {"\x9d" "0", longwait}, {E + E + "[", longwait},
  };
  for (const auto& [bytes, wait] : table) {
    KeyDecoder fresh;
    Events events;
    fresh.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1'000, events);
    EXPECT_EQ(fresh.deadline(), 1'000 + wait) << printable(bytes);
  }
  // Under the keyboard protocol a lone ESC byte begins a sequence.
  d.set_keyboard_protocol(true);
  feed(E, 1);
  EXPECT_EQ(d.deadline(), 1'000 + longwait);
  expire(1 + kSequenceMs);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.deadline(), KeyDecoder::kNoDeadline);
}


// Random input, biased towards the bytes that start and fill sequences.
std::vector<std::uint8_t> random_input(std::mt19937& rng, std::size_t size) {
  static const std::vector<std::string> pieces = {
      "\x1b", "\x1b[", "\x1bO", "[", ";", ":", "1", "5", "2", "~", "u", "A", "?",
      "97", "57441", "\xC3", "\xA7", "\xC4\xB0", "\x7f", "\r", "\x1b\x1b",
      "\x1b]", "\x1bP", "\x07", "\x1b\\", "\x9d", "\x9b", "\x9c"};
  std::vector<std::uint8_t> in;
  while (in.size() < size) {
    if (rng() % 2) {
      in.push_back(static_cast<std::uint8_t>(rng()));
    } else {
      const std::string& s = pieces[rng() % pieces.size()];
      in.insert(in.end(), s.begin(), s.end());
    }
  }
  in.resize(size);
  return in;
}

TEST(KeyDecoderTest, RandomBytesGiveNoKeyNotInTheInput) {
  std::mt19937 rng(12345);
  for (bool protocol : {false, true}) {
    const auto in = random_input(rng, 64 * 1024);
    // Pauses longer than the Esc timeout: what follows a lone Esc is text.
    const auto ok = testing::allowed_characters(in.data(), in.size(), protocol, false);
    KeyDecoder d;
    d.set_keyboard_protocol(protocol);
    Events out;
    std::int64_t t = 0;
    for (std::size_t i = 0; i < in.size();) {
      const std::size_t n = std::min<std::size_t>(1 + rng() % 300, in.size() - i);
      d.feed(in.data() + i, n, t, out);
      ASSERT_LE(d.held_back(), KeyDecoder::kMaxSequence);
      i += n;
      t += static_cast<std::int64_t>(rng() % 50'000);
      if (rng() % 4 == 0) d.expire(t, out);
    }
    d.expire(t + KeyDecoder::kSequenceTimeoutUs, out);
    EXPECT_EQ(d.held_back(), 0u);
    EXPECT_LE(out.size(), in.size());
    for (const auto& e : out) {
      if (e.kind == InputEvent::Kind::Key && !e.key.extended) {
        ASSERT_TRUE(ok.count(e.key.code)) << "protocol " << protocol << " code "
                                          << int{e.key.code};
      }
    }
    // In one burst no string body gives a key.
    const auto strict = testing::allowed_characters(in.data(), in.size(), protocol, true);
    KeyDecoder whole;
    whole.set_keyboard_protocol(protocol);
    Events once;
    whole.feed(in.data(), in.size(), 0, once);
    whole.expire(KeyDecoder::kSequenceTimeoutUs, once);
    for (const auto& e : once) {
      if (e.kind == InputEvent::Kind::Key && !e.key.extended) {
        ASSERT_TRUE(strict.count(e.key.code)) << "protocol " << protocol << " code "
                                              << int{e.key.code};
      }
    }
  }
}

}  // namespace
}  // namespace kalip
