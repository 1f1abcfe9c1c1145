/*
 * Turns the command-line arguments into an Outcome: either an exit status with the text to show,
 * or a run with its options. language_of chooses Turkish or English from the locale settings, and
 * that choice goes into parse_arguments together with the help text of the platform's kind of
 * screen. An argument that is quoted back in an error first goes through printable. The texts are
 * built in UTF-8, and in_code_set turns them into what a terminal with a smaller character set can
 * show. The functions keep no state between calls.
 */
#include "program/arguments.h"

#include <cstdint>
#include <cstdio>

#include "program/materials_text.h"
#include "terminal/model/cp857.h"
#include "terminal/render/glyph_table.h"

#ifndef KALIP_VERSION
#error "KALIP_VERSION is set by the build from the project's version"
#endif

namespace kalip::program {
namespace {

// Must agree with parse_arguments, which gives the statuses 0 and 2 for options. It leaves out
// --record-daily, so it suits a call whose `daily` is null, where that option is unknown. The
// lines are broken by hand to fit 80 columns.
constexpr std::string_view kTerminalEnglish =
    "Usage: kalip [OPTION]\n"
    "Calculations for the design of sheet-metal press tools (dies), in Turkish,\n"
    "on an 80 x 25 colour text screen: cutting, bending, drawing, flanging and\n"
    "curling dies. With no option it runs on the terminal it is started in:\n"
    "choose a die family and a calculation by their digits, type each value and\n"
    "press Enter; the result stays 10 seconds, or until a key is pressed.\n"
    "\n"
    "      --record FILE  add an account of every calculation (inputs, results,\n"
    "                     units) to FILE, plain text to print, or CSV for a\n"
    "                     spreadsheet when FILE ends in .csv; never truncated\n"
    "      --screen-reader\n"
    "                     for a screen reader: the opening and closing messages\n"
    "                     stand whole and still instead of scrolling, and\n"
    "                     nothing blinks\n"
    "      --materials    print the typical tensile and shear strengths of sheet\n"
    "                     materials, which the calculations ask for, and exit\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status:\n"
    " 0    after the closing screen (main menu item 6), and after --help,\n"
    "      --version and --materials\n"
    " 1    after a run-time error report, when the terminal went away, or when\n"
    "      the output of --help, --version or --materials could not be written\n"
    " 2    for a wrong option, when standard input or output is not a terminal\n"
    "      or the two are different terminals, for a terminal type that cannot\n"
    "      move the cursor, or when the record FILE cannot be opened for\n"
    "      appending or written to\n"
    " 70   after an internal error\n"
    " 71   when the start finds too little memory or too few free file\n"
    "      descriptors (the terminal is not touched)\n"
    " 74   when a calculation could not be written to the record FILE\n"
    " 130  after Ctrl+C at a prompt\n"
    "A signal that ends a process ends kalip as it does, the terminal restored.\n"
    "\n"
    "Every calculation, its formula and an example: man kalip\n";

// The same options and statuses as the English text, in the same order; a change to one needs the
// same change in the other. Its letters beyond ASCII are UTF-8, so a terminal with another
// character set needs it passed through in_code_set.
constexpr std::string_view kTerminalTurkish =
    "Kullanım: kalip [SEÇENEK]\n"
    "Sac metal kalıplarının (kesme, bükme, çekme, kenarlama ve yuvarlama\n"
    "kalıpları) hesapları, 80 x 25 renkli bir metin ekranında. Seçeneksiz\n"
    "başlatılınca açıldığı terminalde çalışır: kalıp türünü ve hesabı rakamıyla\n"
    "seçin, her değeri yazıp Enter'a basın; sonuç 10 saniye, ya da bir tuşa\n"
    "basılana kadar ekranda kalır.\n"
    "\n"
    "      --record DOSYA  her hesabın dökümünü (girilen değerler, sonuçlar,\n"
    "                      birimler) DOSYA'nın sonuna ekler: yazdırılacak düz\n"
    "                      metin, DOSYA .csv ile bitiyorsa hesap tablosu için\n"
    "                      CSV; dosyadaki eski kayıtlar silinmez\n"
    "      --screen-reader\n"
    "                      ekran okuyucu için: açılış ve kapanış yazıları\n"
    "                      kaymadan, bütün olarak durur; hiçbir şey yanıp sönmez\n"
    "      --materials     sac malzemelerinin olağan çekme ve kesme\n"
    "                      dayanımlarını (hesapların sorduğu değerler) yazar ve\n"
    "                      çıkar\n"
    "      --help          bu yardımı gösterir ve çıkar\n"
    "      --version       sürüm bilgisini gösterir ve çıkar\n"
    "\n"
    "Çıkış durumu:\n"
    " 0    kapanış ekranından sonra (ana menünün 6. maddesi), ve --help,\n"
    "      --version ve --materials sonrasında\n"
    " 1    bir çalışma hatası raporundan sonra, terminal kapanınca, ya da\n"
    "      --help, --version veya --materials çıktısı yazılamadıysa\n"
    " 2    yanlış bir seçenekte, standart giriş veya çıkış terminal değilse ya da\n"
    "      ikisi ayrı terminallerse, terminal türü imleci taşıyamıyorsa, ya da\n"
    "      kayıt DOSYA'sı sonuna eklemek için açılamaz ya da ona yazılamazsa\n"
    " 70   bir iç hatadan sonra\n"
    " 71   başlarken bellek ya da boş dosya tanımlayıcısı yetmezse (terminale\n"
    "      dokunulmaz)\n"
    " 74   bir hesap kayıt DOSYA'sına yazılamadıysa\n"
    " 130  bir soruda Ctrl+C'den sonra\n"
    "Bir süreci bitiren bir sinyal kalip'i de bitirir, terminal eski haline döner.\n"
    "\n"
    "Bütün hesaplar, formülleri ve örnekleri: man kalip\n";

// Differs from the terminal text in offering --record-daily, so it belongs with a call that passes
// a `daily` pointer. The causes listed under 1, 2 and 71 are worded for a console, and the manual
// is an HTML file instead of a man page.
constexpr std::string_view kConsoleEnglish =
    "Usage: kalip [OPTION]\n"
    "Calculations for the design of sheet-metal press tools (dies), in Turkish,\n"
    "on an 80 x 25 colour text screen: cutting, bending, drawing, flanging and\n"
    "curling dies. With no option it runs in the console it is started in:\n"
    "choose a die family and a calculation by their digits, type each value and\n"
    "press Enter; the result stays 10 seconds, or until a key is pressed.\n"
    "\n"
    "      --record FILE  add an account of every calculation (inputs, results,\n"
    "                     units) to FILE, plain text to print, or CSV for a\n"
    "                     spreadsheet when FILE ends in .csv; never truncated\n"
    "      --record-daily add the record to kalip-YYYY-MM-DD.txt in the Documents\n"
    "                     folder, one file a day, as the Start menu's\n"
    "                     \"kalip (kayıt ile)\" does\n"
    "      --screen-reader\n"
    "                     for a screen reader: the opening and closing messages\n"
    "                     stand whole and still instead of scrolling, and\n"
    "                     nothing blinks\n"
    "      --materials    print the typical tensile and shear strengths of sheet\n"
    "                     materials, which the calculations ask for, and exit\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status:\n"
    " 0    after the closing screen (main menu item 6), and after --help,\n"
    "      --version and --materials\n"
    " 1    after a run-time error report, when the console window was closed,\n"
    "      or when the output of --help, --version or --materials could not be\n"
    "      written\n"
    " 2    for a wrong option, when standard input or output is not a console,\n"
    "      or when the record FILE cannot be opened for appending or written to\n"
    " 70   after an internal error\n"
    " 71   when the start finds too little memory, or the console cannot be\n"
    "      taken over\n"
    " 74   when a calculation could not be written to the record FILE\n"
    " 130  after Ctrl+C at a prompt\n"
    "\n"
    "Every calculation, its formula and an example: MANUAL.html (in Turkish\n"
    "KILAVUZ.html) beside kalip.exe, and in the Start menu once installed.\n";

// Only the placeholder letters of the daily file name are translated here. daily_record_name takes
// no language and writes the same name for both.
constexpr std::string_view kConsoleTurkish =
    "Kullanım: kalip [SEÇENEK]\n"
    "Sac metal kalıplarının (kesme, bükme, çekme, kenarlama ve yuvarlama\n"
    "kalıpları) hesapları, 80 x 25 renkli bir metin ekranında. Seçeneksiz\n"
    "başlatılınca açıldığı konsolda çalışır: kalıp türünü ve hesabı rakamıyla\n"
    "seçin, her değeri yazıp Enter'a basın; sonuç 10 saniye, ya da bir tuşa\n"
    "basılana kadar ekranda kalır.\n"
    "\n"
    "      --record DOSYA  her hesabın dökümünü (girilen değerler, sonuçlar,\n"
    "                      birimler) DOSYA'nın sonuna ekler: yazdırılacak düz\n"
    "                      metin, DOSYA .csv ile bitiyorsa hesap tablosu için\n"
    "                      CSV; dosyadaki eski kayıtlar silinmez\n"
    "      --record-daily  kaydı Belgeler klasöründeki kalip-YYYY-AA-GG.txt\n"
    "                      dosyasına, her gün bir dosyaya ekler (Başlat\n"
    "                      menüsündeki \"kalip (kayıt ile)\" gibi)\n"
    "      --screen-reader\n"
    "                      ekran okuyucu için: açılış ve kapanış yazıları\n"
    "                      kaymadan, bütün olarak durur; hiçbir şey yanıp sönmez\n"
    "      --materials     sac malzemelerinin olağan çekme ve kesme\n"
    "                      dayanımlarını (hesapların sorduğu değerler) yazar ve\n"
    "                      çıkar\n"
    "      --help          bu yardımı gösterir ve çıkar\n"
    "      --version       sürüm bilgisini gösterir ve çıkar\n"
    "\n"
    "Çıkış durumu:\n"
    " 0    kapanış ekranından sonra (ana menünün 6. maddesi), ve --help,\n"
    "      --version ve --materials sonrasında\n"
    " 1    bir çalışma hatası raporundan sonra, konsol penceresi kapatılınca,\n"
    "      ya da --help, --version veya --materials çıktısı yazılamadıysa\n"
    " 2    yanlış bir seçenekte, standart giriş veya çıkış konsol değilse, ya\n"
    "      da kayıt DOSYA'sı sonuna eklemek için açılamaz ya da ona yazılamazsa\n"
    " 70   bir iç hatadan sonra\n"
    " 71   başlarken bellek yetmezse, ya da konsol alınamazsa\n"
    " 74   bir hesap kayıt DOSYA'sına yazılamadıysa\n"
    " 130  bir soruda Ctrl+C'den sonra\n"
    "\n"
    "Bütün hesaplar, formülleri ve örnekleri: kalip.exe'nin yanındaki\n"
    "KILAVUZ.html (İngilizcesi MANUAL.html), kurulduysa Başlat menüsünde de.\n";

// KALIP_VERSION has to be a quoted string literal: the compiler joins the three adjacent literals
// into one, and a bare number would not compile.
constexpr std::string_view kVersion = "kalip " KALIP_VERSION "\n";

// The third character is checked because other language codes also begin with "tr": "tr_TR.UTF-8"
// and plain "tr" pass, "trv_TW" does not. The size test stands before locale[2] so that a
// two-letter name is not read past its end. The comparison is case-sensitive.
bool is_turkish(std::string_view locale) {
  return locale.starts_with("tr") && (locale.size() == 2 || locale[2] == '_' ||
                                      locale[2] == '.' || locale[2] == '@');
}

// Characters that show nothing themselves and change how the text around
// them shows: a right-to-left override would turn the rest of the line
// round, a zero-width one hide where a name differs. The format characters,
// and the line and paragraph separators.
bool is_format_character(char32_t cp) {
  // Both ends belong to the range, so a single character has the same value twice. The search goes
  // through the whole table and does not rely on its order.
  struct Range {
    char32_t from, to;
  };
  static constexpr Range kFormat[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
      {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
      {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
      {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
      {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  for (const Range& r : kFormat)
    if (cp >= r.from && cp <= r.to) return true;
  return false;
}

// The length of the UTF-8 sequence at the start of `s` that encodes one
// printable character beyond ASCII (no C1 control, no format character),
// or 0.
std::size_t utf8_printable(std::string_view s) {
  char32_t cp = 0;
  // `n` is the length of the sequence and `cp` receives the character. Requiring n > 1 leaves out
  // ASCII, which printable handles itself, and any result of 0 or less.
  const int n =
      cp857::decode_utf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), cp);
  // The letter U+0131, two bytes long, gives 2. U+009B is also two bytes long but gives 0, because
  // it is a C1 control that a terminal may take as the start of a control sequence.
  return n > 1 && !(cp >= 0x80 && cp <= 0x9F) && !is_format_character(cp)
             ? static_cast<std::size_t>(n)
             : 0;
}

}  // namespace

// The members are filled by position, English first; swapping them would show each user the other
// language. A const object at namespace scope is visible to other source files only if an earlier
// declaration makes it extern.
const HelpText kTerminalHelp{kTerminalEnglish, kTerminalTurkish};
const HelpText kConsoleHelp{kConsoleEnglish, kConsoleTurkish};

// The first value that is neither null nor empty decides alone, even when it is not Turkish: with
// lc_all "C" and lang "tr_TR.UTF-8" the answer is English. With none set it is English too.
Language language_of(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* v : {lc_all, lc_messages, lang})
    if (v && *v) return is_turkish(v) ? Language::Turkish : Language::English;
  return Language::English;
}

// Makes text fit to be quoted in a message: printable characters are copied, and each other byte
// becomes \x and two hex digits, so a newline shows as \x0A. A backslash is copied as it is, so
// the result is for reading and cannot be turned back into the original.
std::string printable(std::string_view text) {
  std::string r;
  for (std::size_t i = 0; i < text.size();) {
    // Where char is signed, a byte from 0x80 up would be negative, fail the c >= 0x80 test and
    // give a negative index into kHex.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      r += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8_printable(text.substr(i)) : 0) {
      // The whole sequence is copied at once; stepping by one byte would split the character.
      r += text.substr(i, n);
      i += n;
    } else {
      // Only one byte is escaped, then the scan resumes at the next. U+202E, the bytes E2 80 AE,
      // becomes \xE2\x80\xAE, since 80 and AE cannot begin a sequence of their own. Text after a
      // broken sequence is therefore still read normally.
      static constexpr char kHex[] = "0123456789ABCDEF";
      r += "\\x";
      r += kHex[c >> 4];
      r += kHex[c & 0xF];
      ++i;
    }
  }
  return r;
}

// Goes by way of code page 857, where each character is one byte, so that the loop can look up
// every byte as one character in the glyph table. UTF-8 terminals get the text unchanged.
std::string in_code_set(std::string_view utf8, const TermCaps& caps) {
  if (caps.charset == TermCaps::Charset::Utf8) return std::string(utf8);
  // The screen's own table: a letter the set lacks comes out as the plain
  // Latin letter, as it would on the screen.
  const render::GlyphTable glyphs(caps);
  std::string out;
  for (const char ch : cp857::text(utf8)) {
    // The cast comes before the comparison with 0x80: a negative char would otherwise count as
    // ASCII.
    const auto code = static_cast<std::uint8_t>(ch);
    // ASCII, line ends included, is copied without asking the table.
    if (code < 0x80)
      out += ch;
    else if (glyphs.writes_as_is(code, render::G0::Ascii))
      out += glyphs.bytes(code);
    else
      out += '?';  // only the line-drawing set has it: not for a plain stream
  }
  return out;
}

// `args` must not include the program's name, as the first element is already read as an option.
// All arguments are checked before any is answered, so "--help --bad" gives status 2 and not the
// help. `record_file` and `daily` may be null and are written only when the result is a run.
Outcome parse_arguments(std::span<const char* const> args, Language language,
                        std::optional<std::string>* record_file, bool* daily,
                        const HelpText& help) {
  const bool tr = language == Language::Turkish;
  // Empty means that no information option has been seen. The first one wins: "--version --help"
  // gives the version.
  std::string_view asked;
  std::optional<std::string> record;
  bool record_daily = false;
  bool screen_reader = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A string_view must not be built from a null pointer. A null entry is read as empty and ends
    // as the unknown option ''.
    const std::string_view arg = args[i] ? args[i] : "";
    if (arg == "--help" || arg == "--version" || arg == "--materials") {
      if (asked.empty()) asked = arg;
      continue;
    }
    // Without a `daily` pointer this test fails and the option goes on to the unknown-option error
    // below.
    if (arg == "--record-daily" && daily) {
      // Catches a repeated --record-daily and one that follows --record; the opposite order is
      // caught in the --record branch.
      if (record || record_daily) {
        return {false, 2, "",
                tr ? "kalip: --record ya da --record-daily bir kez verilebilir\n"
                   : "kalip: --record or --record-daily can be given once\n"};
      }
      record_daily = true;
      continue;
    }
    if (arg == "--screen-reader") {
      screen_reader = true;
      continue;
    }
    // The "=" is part of the prefix, so that "--recordings" is not taken for --record.
    if (arg == "--record" || arg.starts_with("--record=")) {
      const bool joined = arg.starts_with("--record=");
      if (record_daily) {
        return {false, 2, "",
                tr ? "kalip: --record ya da --record-daily bir kez verilebilir\n"
                   : "kalip: --record or --record-daily can be given once\n"};
      }
      if (record) {
        return {false, 2, "",
                tr ? "kalip: --record bir kez verilebilir\n" : "kalip: --record can be given once\n"};
      }
      // Only the separate form needs a following argument. This check also keeps the ++i below
      // within `args`.
      if (!joined && i + 1 == args.size()) {
        return {false, 2, "",
                tr ? "kalip: --record bir dosya adı ister (kalip --record DOSYA)\n"
                   : "kalip: --record needs a file name (kalip --record FILE)\n"};
      }
      // 9 is the length of "--record=". In the separate form the next argument is taken as the
      // name whatever it looks like: "--record --help" records to a file named --help and shows no
      // help. The ++i also keeps the loop from reading the name as an option.
      record = joined ? std::string(arg.substr(9)) : std::string(args[++i] ? args[i] : "");
      continue;
    }
    // A wrong argument is reported even after a good one: a script that
    // passes it should hear about it.
    const std::string shown = printable(arg);
    return {false, 2, "",
            tr ? "kalip: bilinmeyen seçenek '" + shown + "' (seçenekler: kalip --help)\n"
               : "kalip: unknown option '" + shown + "' (options: kalip --help)\n"};
  }
  // Reached only when every argument was accepted. An information option takes precedence over a
  // run, so --record or --screen-reader given beside it has no effect.
  if (asked == "--help") return {false, 0, std::string(tr ? help.turkish : help.english), ""};
  if (asked == "--version") return {false, 0, std::string(kVersion), ""};
  if (asked == "--materials") return {false, 0, materials_text(language), ""};
  // Assigned even when --record was not given, so an older value in the caller's variable is
  // cleared. An optional without a value means not given, which differs from an empty name.
  if (record_file) *record_file = record;
  if (daily) *daily = record_daily;
  Outcome run;
  run.screen_reader = screen_reader;
  return run;
}

// Gives the bare name without a folder, for example kalip-2026-03-07.txt. The zero padding makes
// names sort by date. That name takes 21 bytes with its end mark; snprintf would cut a longer one
// at the buffer's size instead of writing past it.
std::string daily_record_name(const LocalTime& day) {
  char name[40];
  std::snprintf(name, sizeof name, "kalip-%04d-%02d-%02d.txt", day.year, day.month, day.day);
  return name;
}

}  // namespace kalip::program
