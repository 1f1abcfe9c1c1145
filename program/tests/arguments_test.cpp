// The command line: what each argument prints, where, and the exit status.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dies/materials.h"
#include "program/arguments.h"
#include "program/materials_text.h"
#ifndef _WIN32
#include "terminal/posix/environment.h"
#endif

namespace kalip::program {
namespace {

Outcome run(std::vector<const char*> args, Language language = Language::English) {
  return parse_arguments(args, language);
}

TEST(Arguments, NoArgumentRunsTheProgram) {
  const Outcome o = run({});
  EXPECT_TRUE(o.run);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
}

TEST(Arguments, HelpVersionAndMaterialsGoToStandardOutputWithStatusZero) {
  struct Case {
    std::vector<const char*> args;
    Language language;
    const char* starts;
  };
  const Case cases[] = {
      {{"--help"}, Language::English, "Usage: kalip [OPTION]\n"},
      {{"--help"}, Language::Turkish, "Kullanım: kalip [SEÇENEK]\n"},
      {{"--version"}, Language::English, "kalip " KALIP_VERSION "\n"},
      {{"--version"}, Language::Turkish, "kalip " KALIP_VERSION "\n"},
      // The first of the two decides, as with other GNU programs.
      {{"--version", "--help"}, Language::English, "kalip " KALIP_VERSION "\n"},
      {{"--help", "--version"}, Language::English, "Usage: "},
      {{"--materials"}, Language::English, "Typical strengths of sheet under 3 mm"},
      {{"--materials"}, Language::Turkish, "3 mm'den ince sac için olağan dayanımlar"},
      {{"--materials", "--help"}, Language::English, "Typical strengths"},
      {{"--version", "--materials"}, Language::English, "kalip " KALIP_VERSION "\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.args, c.language);
    SCOPED_TRACE(std::string(c.args[0]) + (c.language == Language::Turkish ? " tr" : " en"));
    EXPECT_FALSE(o.run);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with(c.starts)) << o.out;
    EXPECT_EQ(o.err, "");
  }
  EXPECT_EQ(run({"--version"}).out, "kalip " KALIP_VERSION "\n");
}

// Characters, not bytes: every letter of the texts takes one column.
std::size_t columns(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Each line of `text` fits a terminal of 80 columns without wrapping.
void expect_narrow(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    EXPECT_LE(columns(text.substr(start, end - start)), 79u) << text.substr(start, end - start);
  EXPECT_EQ(start, text.size()) << "the text does not end with a line end";
}

// Both platforms' help, in both languages: every option, every exit
// status the program uses, and where the manual is.
TEST(Arguments, HelpNamesEveryOptionEveryStatusAndTheManual) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<const char*> manual;  // each named
    const char* not_there;
  };
  const Case cases[] = {
      {"terminal, English", kTerminalHelp.english, {"man kalip"}, "MANUAL.html"},
      {"terminal, Turkish", kTerminalHelp.turkish, {"man kalip"}, "KILAVUZ.html"},
      // Windows has no man: the manual beside kalip.exe, in both languages.
      {"console, English", kConsoleHelp.english, {"MANUAL.html", "KILAVUZ.html"}, "man kalip"},
      {"console, Turkish", kConsoleHelp.turkish, {"KILAVUZ.html", "MANUAL.html"}, "man kalip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text(c.text);
    for (const char* option :
         {"--record", "--screen-reader", "--materials", "--help", "--version"}) {
      const std::size_t at = text.find("      " + std::string(option));
      ASSERT_NE(at, std::string::npos) << option;
      const char after = text[at + 6 + std::string_view(option).size()];
      EXPECT_TRUE(after == ' ' || after == '\n') << option;
    }
    // The record in the documents folder is Windows' own.
    EXPECT_EQ(text.find("--record-daily") != std::string::npos, c.text == kConsoleHelp.english ||
                                                                    c.text == kConsoleHelp.turkish);
    // The statuses: those of a run, the usage error, an internal error,
    // no resources, an unwritten record, a break.
    for (const char* status : {"\n 0    ", "\n 1    ", "\n 2    ", "\n 70   ", "\n 71   ",
                               "\n 74   ", "\n 130  "})
      EXPECT_NE(text.find(status), std::string::npos) << status;
    for (const char* m : c.manual) EXPECT_NE(text.find(m), std::string::npos) << m;
    EXPECT_EQ(text.find(c.not_there), std::string::npos);
    expect_narrow(text);
  }
  // The platform's help is the one given.
  EXPECT_EQ(parse_arguments(std::vector<const char*>{"--help"}, Language::Turkish, nullptr, nullptr,
                            kConsoleHelp)
                .out,
            kConsoleHelp.turkish);
  EXPECT_EQ(run({"--help"}).out, kTerminalHelp.english);
}

TEST(Arguments, AnythingElseIsOneLineOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<const char*> args;
    Language language;
    const char* err;
  };
  const Case cases[] = {
      {{"foo"}, Language::English, "kalip: unknown option 'foo' (options: kalip --help)\n"},
      {{"foo"}, Language::Turkish,
       "kalip: bilinmeyen seçenek 'foo' (seçenekler: kalip --help)\n"},
      {{"-h"}, Language::English, "kalip: unknown option '-h' (options: kalip --help)\n"},
      {{"--hel"}, Language::English, "kalip: unknown option '--hel' (options: kalip --help)\n"},
      {{"--help=x"}, Language::English,
       "kalip: unknown option '--help=x' (options: kalip --help)\n"},
      {{""}, Language::English, "kalip: unknown option '' (options: kalip --help)\n"},
      // A wrong argument after a good one still fails, and prints no help.
      {{"--help", "x"}, Language::English, "kalip: unknown option 'x' (options: kalip --help)\n"},
      {{"--", "--version"}, Language::English,
       "kalip: unknown option '--' (options: kalip --help)\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.args, c.language);
    SCOPED_TRACE(c.err);
    EXPECT_FALSE(o.run);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

// An argument is shown on the terminal: it must not reach it as control
// codes (an escape sequence, a line break that makes the message two lines).
TEST(Arguments, TheWrongArgumentIsPrintedWithoutControlCodes) {
  struct Case {
    const char* in;
    const char* shown;
  };
  const Case cases[] = {
      {"\x1b[2J", "\\x1B[2J"},
      {"a\nb", "a\\x0Ab"},
      {"\x7f", "\\x7F"},
      {"çalış", "çalış"},                 // Turkish letters as they are
      {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},  // the one-byte control sequence introducer
      {"\xff\xfe", "\\xFF\\xFE"},         // not UTF-8
      {"\xc3", "\\xC3"},                  // cut short
      {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},  // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"€", "€"},
      // Format characters: an override would show the rest of the line
      // reversed, the zero-width ones hide a difference.
      {"kayıt\u202Etxt.exe", "kayıt\\xE2\\x80\\xAEtxt.exe"},
      {"a\u2067b\u2069", "a\\xE2\\x81\\xA7b\\xE2\\x81\\xA9"},
      {"a\u200Bb\u200Dc", "a\\xE2\\x80\\x8Bb\\xE2\\x80\\x8Dc"},
      {"\uFEFFa", "\\xEF\\xBB\\xBFa"},
      {"a\u2028b", "a\\xE2\\x80\\xA8b"},  // a line separator
      {"\U000E0041", "\\xF3\\xA0\\x81\\x81"},  // a tag
      {"\u200A\u2010\u2030\u206F\uFEFC", "\u200A\u2010\u2030\\xE2\\x81\\xAF\uFEFC"},  // and their neighbours
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.shown) << c.in;
  const std::string err = run({"\x1b]0;x\a\n"}).err;
  EXPECT_EQ(err.find('\x1b'), std::string::npos);
  EXPECT_EQ(err.find('\n'), err.size() - 1);
}

TEST(Arguments, LanguageFromTheLocaleVariables) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::English},
      {nullptr, nullptr, "tr_TR.UTF-8", Language::Turkish},
      {nullptr, nullptr, "tr", Language::Turkish},
      {nullptr, nullptr, "tr_TR@euro", Language::Turkish},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "C.UTF-8", Language::English},
      {nullptr, nullptr, "tk_TM.UTF-8", Language::English},  // Turkmen
      {nullptr, nullptr, "trv", Language::English},
      {nullptr, "tr_TR.UTF-8", "en_US.UTF-8", Language::Turkish},
      {nullptr, "en_GB.UTF-8", "tr_TR.UTF-8", Language::English},
      {"C", "tr_TR.UTF-8", "tr_TR.UTF-8", Language::English},
      {"tr_TR.UTF-8", "C", "C", Language::Turkish},
      // An empty variable counts as not set.
      {"", "", "tr_TR.UTF-8", Language::Turkish},
  };
  for (const Case& c : cases)
    EXPECT_EQ(language_of(c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
}

// Help and messages go out in the locale's code set: a Turkish letter the set
// has as its own byte, one it lacks as the plain Latin letter.
// The locale's code sets through iconv, as POSIX systems have them.
#ifndef _WIN32
TEST(Arguments, OutputInTheLocalesCodeSet) {
  const auto caps = [](TermCaps::Charset set, const char* name) {
    TermCaps c;
    c.charset = set;
    if (set == TermCaps::Charset::Other) c.encoder = posix::iconv_encoder(name);
    return c;
  };
  // A C library without converter modules (a cross build's, under an
  // emulator) cannot convert at all: then plain letters, as on the screen.
  const auto converts = [](const char* set) {
    const iconv_t cd = iconv_open(set, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
  };
  struct Case {
    TermCaps::Charset set;
    const char* name;
    const char* in;
    const char* out;
    const char* unconverted;  // where the set cannot be converted
  };
  using enum TermCaps::Charset;
  const Case cases[] = {
      {Utf8, "", "Kullanım: [SEÇENEK] ğüşöİı\n", "Kullanım: [SEÇENEK] ğüşöİı\n", nullptr},
      {Other, "ISO-8859-9", "Kullanım: [SEÇENEK] ğüşöİı\n",
       "Kullan\xFDm: [SE\xC7" "ENEK] \xF0\xFC\xFE\xF6\xDD\xFD\n", "Kullanim: [SECENEK] gusoIi\n"},
      {Cp857, "", "Kullanım: [SEÇENEK] ğüşöİı\n",
       "Kullan\x8Dm: [SE\x80" "ENEK] \xA7\x81\x9F\x94\x98\x8D\n", nullptr},
      // Latin-1 lacks the dotless i, g and s with breve and cedilla.
      {Other, "ISO-8859-1", "çalışğ İ", "\xE7" "alisg I", "calisg I"},
      {Other, "ANSI_X3.4-1968", "Kullanım: [SEÇENEK] ğüşöİı\n", "Kullanim: [SECENEK] gusoIi\n",
       "Kullanim: [SECENEK] gusoIi\n"},
      // A frame character has no plain form for a stream.
      {Other, "ANSI_X3.4-1968", "a─b", "a?b", "a?b"},
  };
  for (const Case& c : cases) {
    const bool plain = c.unconverted && !converts(c.name);
    EXPECT_EQ(in_code_set(c.in, caps(c.set, c.name)), plain ? c.unconverted : c.out)
        << c.name << ": " << c.in;
  }
  // The whole Turkish help, where the set lacks every Turkish letter: all of
  // it plain ASCII.
  const std::string help =
      in_code_set(run({"--help"}, Language::Turkish).out, caps(TermCaps::Charset::Other, "C"));
  EXPECT_TRUE(help.starts_with("Kullanim: kalip [SECENEK]\n")) << help;
  for (char ch : help) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << help;
}
#endif

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

TEST(Arguments, RecordTakesAFileAndRuns) {
  struct Case {
    std::vector<const char*> args;
    const char* file;
  };
  const Case cases[] = {
      {{"--record", "hesap.txt"}, "hesap.txt"},
      {{"--record=hesap.csv"}, "hesap.csv"},
      {{"--record", "--help"}, "--help"},  // the word after --record is its file
      {{"--record="}, ""},                 // refused when it is opened
  };
  for (const Case& c : cases) {
    std::optional<std::string> record;
    const Outcome o = parse_arguments(c.args, Language::English, &record);
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(o.run);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, c.file);
  }
  std::optional<std::string> record = "old";
  EXPECT_TRUE(parse_arguments(std::vector<const char*>{}, Language::English, &record).run);
  EXPECT_FALSE(record);
  // Help and version win, as with any other good option.
  EXPECT_EQ(run({"--record", "f", "--help"}).status, 0);
  EXPECT_TRUE(run({"--record", "f", "--help"}).out.starts_with("Usage: "));
}

TEST(Arguments, RecordWithoutAFileOrTwiceIsAUsageError) {
  struct Case {
    std::vector<const char*> args;
    Language language;
    const char* err;
  };
  const Case cases[] = {
      {{"--record"}, Language::English, "kalip: --record needs a file name (kalip --record FILE)\n"},
      {{"--record"}, Language::Turkish,
       "kalip: --record bir dosya adı ister (kalip --record DOSYA)\n"},
      {{"--record", "a", "--record=b"}, Language::English, "kalip: --record can be given once\n"},
      {{"--record", "a", "x"}, Language::English,
       "kalip: unknown option 'x' (options: kalip --help)\n"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> record;
    const Outcome o = parse_arguments(c.args, c.language, &record);
    SCOPED_TRACE(c.err);
    EXPECT_FALSE(o.run);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

// --record-daily is an option only where the platform can find the
// documents folder (it says so by asking for `daily`), and then one record
// at most.
TEST(Arguments, RecordDailyWhereThePlatformAsksForIt) {
  struct Case {
    std::vector<const char*> args;
    bool offered;
    int status;  // -1: runs
    const char* err;
    bool daily;
  };
  const Case cases[] = {
      {{"--record-daily"}, true, -1, "", true},
      {{}, true, -1, "", false},
      {{"--record", "a.txt"}, true, -1, "", false},
      {{"--record-daily"}, false, 2,
       "kalip: unknown option '--record-daily' (options: kalip --help)\n", false},
      {{"--record-daily", "--record-daily"}, true, 2,
       "kalip: --record or --record-daily can be given once\n", false},
      {{"--record-daily", "--record", "a"}, true, 2,
       "kalip: --record or --record-daily can be given once\n", false},
      {{"--record=a", "--record-daily"}, true, 2,
       "kalip: --record or --record-daily can be given once\n", false},
      {{"--record-daily=x"}, true, 2,
       "kalip: unknown option '--record-daily=x' (options: kalip --help)\n", false},
  };
  for (const Case& c : cases) {
    std::optional<std::string> record;
    bool daily = !c.daily;  // set either way when it runs
    const Outcome o = parse_arguments(c.args, Language::English, &record, c.offered ? &daily : nullptr);
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(o.run, c.status == -1);
    if (c.status != -1) {
      EXPECT_EQ(o.status, c.status);
    }
    EXPECT_EQ(o.err, c.err);
    if (o.run && c.offered) {
      EXPECT_EQ(daily, c.daily);
    }
  }
  for (Language l : {Language::English, Language::Turkish}) {
    bool daily = false;
    const std::string offered =
        parse_arguments(std::vector<const char*>{"--help"}, l, nullptr, &daily, kConsoleHelp).out;
    EXPECT_NE(offered.find("--record-daily"), std::string::npos);
    EXPECT_NE(offered.find("kalip (kayıt ile)"), std::string::npos);
    EXPECT_EQ(run({"--help"}, l).out.find("--record-daily"), std::string::npos);
    // The help stays within 80 columns, in characters.
    std::size_t column = 0;
    for (const unsigned char ch : offered) {
      if (ch == '\n') {
        column = 0;
      } else if ((ch & 0xC0) != 0x80 && ++column > 80) {
        ADD_FAILURE() << "a line of the help is wider than 80 columns:\n" << offered;
        break;
      }
    }
  }
}

TEST(Arguments, TheDailyRecordsNameIsTheDay) {
  LocalTime t;
  t.year = 2026;
  t.month = 1;
  t.day = 5;
  t.hour = 23;
  EXPECT_EQ(daily_record_name(t), "kalip-2026-01-05.txt");
  t.month = 12;
  t.day = 24;
  EXPECT_EQ(daily_record_name(t), "kalip-2026-12-24.txt");
}

TEST(Arguments, HelpDescribesRecord) {
  for (Language l : {Language::English, Language::Turkish}) {
    const std::string out = run({"--help"}, l).out;
    EXPECT_NE(out.find("--record"), std::string::npos);
    EXPECT_NE(out.find(".csv"), std::string::npos);
    EXPECT_NE(out.find(" 74 "), std::string::npos);
  }
}

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

// Rows worked out by hand from the standards' ranges in N/mm²: each value
// divided by 9.80665, the shear strength 0.8 times the tensile one, the
// typical value the middle of the range.
TEST(Materials, EveryRowInTheTableAsWorkedOutByHand) {
  for (Language l : {Language::English, Language::Turkish}) {
    const std::string text = materials_text(l);
    SCOPED_TRACE(l == Language::Turkish ? "Turkish" : "English");
    // DC04, 270 to 350 N/mm²; 1.4301, 540 to 750 N/mm².
    EXPECT_NE(text.find("\n  DC04                    27.5-35.7   31.6       22.0-28.6   25.3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  1.4301 (X5CrNi18-10)    55.1-76.5   65.8       44.1-61.2   52.6\n"),
              std::string::npos)
        << text;
    // Every grade once, under its kind.
    for (const dies::Material& m : dies::materials()) {
      const std::string row = "\n  " + std::string(m.name) + " ";
      const std::size_t at = text.find(row);
      EXPECT_NE(at, std::string::npos) << m.name;
      EXPECT_EQ(text.find(row, at + 1), std::string::npos) << m.name;
      const dies::MaterialKind& k = dies::kind_of(m);
      const std::string kind =
          "\n" + std::string(l == Language::Turkish ? k.turkish : k.english) + ", " + k.standard + "\n";
      EXPECT_LT(text.find(kind), at) << m.name;
    }
    expect_narrow(text);
  }
  const std::string tr = materials_text(Language::Turkish);
  EXPECT_NE(tr.find("\nSac                       Çekme dayanımı         Kesme dayanımı\n"
                    "                          aralık      olağan     aralık      olağan\n"),
            std::string::npos)
      << tr;
  EXPECT_NE(tr.find("\nSoğuk şekillendirme için düşük karbonlu çelik, EN 10130\n  DC01 "),
            std::string::npos);
  EXPECT_NE(tr.find("(1 kg/mm² = 9.80665 N/mm²)"), std::string::npos);
}

#ifndef _WIN32
// In the locale's code set nothing shows as "?": ISO-8859-9 has every
// Turkish letter and ², and plain ASCII has a Latin letter for each (as
// has a C library that cannot convert at all, a cross build's under an
// emulator).
TEST(Materials, InTheLocalesCodeSetNothingIsLost) {
  struct Case {
    const char* set;
    const char* title;  // the Turkish table's first words in that set
  };
  constexpr const char* kPlain = "3 mm'den ince sac icin olagan dayanimlar, kg/mm2 ";
  const Case cases[] = {
      {"ISO-8859-9", "3 mm'den ince sac i\xE7in ola\xF0" "an dayan\xFDmlar, kg/mm\xB2 "},
      {"ANSI_X3.4-1968", kPlain},
  };
  for (const Case& c : cases) {
    TermCaps caps;
    caps.charset = TermCaps::Charset::Other;
    caps.encoder = posix::iconv_encoder(c.set);
    const std::string text = in_code_set(materials_text(Language::Turkish), caps);
    EXPECT_TRUE(text.starts_with(caps.encoder ? c.title : kPlain))
        << c.set << ": " << text.substr(0, 80);
    EXPECT_EQ(text.find('?'), std::string::npos) << c.set << ": " << text;
  }
}
#endif

}  // namespace
}  // namespace kalip::program

namespace kalip::program {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(KALIP_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The exit statuses a manual page lists: each ".B N" of its section.
std::set<int> manual_statuses(const std::string& page, const std::string& section) {
  std::set<int> out;
  const std::size_t start = page.find("\n.SH " + section + "\n");
  const std::size_t end = page.find("\n.SH ", start + 1);
  std::istringstream lines(page.substr(start, end - start));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(".B ") && line.size() > 3 && line.find_first_not_of("0123456789", 3) == std::string::npos)
      out.insert(std::stoi(line.substr(3)));
  return out;
}

// The exit statuses a help lists: each line " N    ...".
std::set<int> help_statuses(std::string_view help) {
  std::set<int> out;
  std::istringstream lines{std::string(help)};
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 2 && line[0] == ' ' && line[1] >= '0' && line[1] <= '9') out.insert(std::stoi(line));
  return out;
}

// The long options a text names.
std::set<std::string> options_in(const std::string& text, const std::string& dash) {
  std::set<std::string> out;
  for (std::size_t at = text.find(dash); at != std::string::npos; at = text.find(dash, at + 1)) {
    std::size_t end = at + dash.size();
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
    out.insert(text.substr(at + dash.size(), end - at - dash.size()));
  }
  return out;
}

TEST(Arguments, TheManualPagesAndTheHelpAgree) {
  struct Page {
    const char* file;
    const char* statuses;
  };
  for (const Page& p : {Page{"doc/kalip.1.in", "EXIT STATUS"}, Page{"doc/kalip.tr.1.in", "ÇIKIŞ DURUMU"}}) {
    SCOPED_TRACE(p.file);
    const std::string page = source_file(p.file);
    ASSERT_FALSE(page.empty());
    const std::set<int> in_manual = manual_statuses(page, p.statuses);
    for (std::string_view help : {kTerminalHelp.english, kTerminalHelp.turkish})
      EXPECT_EQ(help_statuses(help), in_manual);
    // Every option of either help is in the page, and no other.
    std::string plain;
    for (std::size_t i = 0; i < page.size(); ++i) {
      if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-') continue;
      plain += page[i];
    }
    std::set<std::string> options = options_in(std::string(kTerminalHelp.english), "      --");
    options.merge(options_in(std::string(kConsoleHelp.english), "      --"));
    EXPECT_EQ(options, options_in(plain, "--"));
  }
  for (std::string_view help : {kConsoleHelp.english, kConsoleHelp.turkish})
    EXPECT_EQ(help_statuses(help), help_statuses(kTerminalHelp.english));
}

TEST(Arguments, ScreenReaderRunsAndIsOffWithoutIt) {
  struct Case {
    std::vector<const char*> args;
    bool screen_reader;
    const char* record;  // nullptr: none
  };
  const Case cases[] = {
      {{}, false, nullptr},
      {{"--screen-reader"}, true, nullptr},
      {{"--screen-reader", "--record", "f"}, true, "f"},
      {{"--record=f", "--screen-reader"}, true, "f"},
      {{"--screen-reader", "--screen-reader"}, true, nullptr},
      {{"--record", "--screen-reader"}, false, "--screen-reader"},  // the file's name
  };
  for (const Case& c : cases) {
    std::optional<std::string> record;
    const Outcome o = parse_arguments(c.args, Language::English, &record);
    SCOPED_TRACE(c.args.empty() ? "none" : c.args[0]);
    EXPECT_TRUE(o.run);
    EXPECT_EQ(o.screen_reader, c.screen_reader);
    EXPECT_EQ(record.has_value(), c.record != nullptr);
    EXPECT_EQ(record.value_or(""), c.record ? c.record : "");
  }
  for (const char* wrong : {"--screen-reader=yes", "--screen", "--no-screen-reader"}) {
    const Outcome o = run({wrong});
    EXPECT_FALSE(o.run) << wrong;
    EXPECT_EQ(o.status, 2) << wrong;
  }
  // Help and version still answer and end.
  EXPECT_FALSE(run({"--screen-reader", "--help"}).run);
}

}  // namespace
}  // namespace kalip::program
