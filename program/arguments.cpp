#include "program/arguments.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

#include "terminal/model/cp857.h"
#ifndef _WIN32
#include "terminal/posix/environment.h"
#endif
#include "terminal/render/glyph_table.h"

#ifndef KALIP_VERSION
#error "KALIP_VERSION is set by the build from the project's version"
#endif

namespace kalip::program {
namespace {

constexpr std::string_view kHelpEnglish =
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
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status:\n"
    " 0    after the closing screen (main menu item 6)\n"
    " 1    after a run-time error report, or when the terminal went away\n"
    " 2    for a wrong option, when standard input or output is not a terminal,\n"
    "      or when the record FILE cannot be opened for appending or written to\n"
    " 74   when a calculation could not be written to the record FILE\n"
    " 130  after Ctrl+C at a prompt\n"
    "\n"
    "Every calculation, its formula and an example: man kalip\n";

constexpr std::string_view kHelpTurkish =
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
    "      --help          bu yardımı gösterir ve çıkar\n"
    "      --version       sürüm bilgisini gösterir ve çıkar\n"
    "\n"
    "Çıkış durumu:\n"
    " 0    kapanış ekranından sonra (ana menünün 6. maddesi)\n"
    " 1    bir çalışma hatası raporundan sonra, ya da terminal kapanınca\n"
    " 2    yanlış bir seçenekte, standart giriş veya çıkış terminal değilse, ya da\n"
    "      kayıt DOSYA'sı sonuna eklemek için açılamaz ya da ona yazılamazsa\n"
    " 74   bir hesap kayıt DOSYA'sına yazılamadıysa\n"
    " 130  bir soruda Ctrl+C'den sonra\n"
    "\n"
    "Bütün hesaplar, formülleri ve örnekleri: man kalip\n";

// --record-daily in the help, where it is an option.
constexpr std::string_view kHelpDailyEnglish =
    "      --record-daily add the record to kalip-YYYY-MM-DD.txt in the Documents\n"
    "                     folder, one file a day, as the Start menu's\n"
    "                     \"kalip (kayıt ile)\" does\n";
constexpr std::string_view kHelpDailyTurkish =
    "      --record-daily  kaydı Belgeler klasöründeki kalip-YYYY-AA-GG.txt\n"
    "                      dosyasına, her gün bir dosyaya ekler (Başlat\n"
    "                      menüsündeki \"kalip (kayıt ile)\" gibi)\n";

constexpr std::string_view kVersion = "kalip " KALIP_VERSION "\n";

bool is_turkish(std::string_view locale) {
  return locale.starts_with("tr") && (locale.size() == 2 || locale[2] == '_' ||
                                      locale[2] == '.' || locale[2] == '@');
}

// Characters that show nothing themselves and change how the text around
// them shows: a right-to-left override would turn the rest of the line
// round, a zero-width one hide where a name differs. The format characters,
// and the line and paragraph separators.
bool is_format_character(char32_t cp) {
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
  const int n =
      cp857::decode_utf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), cp);
  return n > 1 && !(cp >= 0x80 && cp <= 0x9F) && !is_format_character(cp)
             ? static_cast<std::size_t>(n)
             : 0;
}

}  // namespace

Language language_of(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* v : {lc_all, lc_messages, lang})
    if (v && *v) return is_turkish(v) ? Language::Turkish : Language::English;
  return Language::English;
}

Language language_from_environment() {
  const char *all = std::getenv("LC_ALL"), *messages = std::getenv("LC_MESSAGES"),
             *lang = std::getenv("LANG");
#ifdef _WIN32
  // Windows sets none of them: there the user's language of Windows decides.
  if (!(all && *all) && !(messages && *messages) && !(lang && *lang))
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_TURKISH ? Language::Turkish
                                                                     : Language::English;
#endif
  return language_of(all, messages, lang);
}

std::string printable(std::string_view text) {
  std::string r;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      r += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8_printable(text.substr(i)) : 0) {
      r += text.substr(i, n);
      i += n;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      r += "\\x";
      r += kHex[c >> 4];
      r += kHex[c & 0xF];
      ++i;
    }
  }
  return r;
}

std::string in_code_set(std::string_view utf8, const TermCaps& caps) {
  if (caps.charset == TermCaps::Charset::Utf8) return std::string(utf8);
  // The screen's own table: a letter the set lacks comes out as the plain
  // Latin letter, as it would on the screen.
  const render::GlyphTable glyphs(caps);
  std::string out;
  for (const char ch : cp857::text(utf8)) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (code < 0x80)
      out += ch;
    else if (glyphs.writes_as_is(code, render::G0::Ascii))
      out += glyphs.bytes(code);
    else
      out += '?';  // only the line-drawing set has it: not for a plain stream
  }
  return out;
}

Outcome parse_arguments(std::span<const char* const> args, Language language,
                        std::optional<std::string>* record_file, bool* daily) {
  const bool tr = language == Language::Turkish;
  std::string_view asked;
  std::optional<std::string> record;
  bool record_daily = false;
  bool screen_reader = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i] ? args[i] : "";
    if (arg == "--help" || arg == "--version") {
      if (asked.empty()) asked = arg;
      continue;
    }
    if (arg == "--record-daily" && daily) {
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
      if (!joined && i + 1 == args.size()) {
        return {false, 2, "",
                tr ? "kalip: --record bir dosya adı ister (kalip --record DOSYA)\n"
                   : "kalip: --record needs a file name (kalip --record FILE)\n"};
      }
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
  if (asked == "--help") {
    std::string help(tr ? kHelpTurkish : kHelpEnglish);
    if (daily) help.insert(help.find("      --help "), tr ? kHelpDailyTurkish : kHelpDailyEnglish);
    return {false, 0, help, ""};
  }
  if (asked == "--version")
    return {false, 0, std::string(kVersion), ""};
  if (record_file) *record_file = record;
  if (daily) *daily = record_daily;
  Outcome run;
  run.screen_reader = screen_reader;
  return run;
}

std::string daily_record_name(const LocalTime& day) {
  char name[40];
  std::snprintf(name, sizeof name, "kalip-%04d-%02d-%02d.txt", day.year, day.month, day.day);
  return name;
}

std::optional<int> answer_arguments(int argc, const char* const argv[],
                                    std::optional<std::string>* record, bool* daily,
                                    bool* screen_reader) {
  if (argc <= 1) return std::nullopt;
  const Outcome o = parse_arguments(std::span(argv + 1, static_cast<std::size_t>(argc - 1)),
                                    language_from_environment(), record, daily);
  if (o.run) {
    if (screen_reader) *screen_reader = o.screen_reader;
    return std::nullopt;
  }
#ifdef _WIN32
  // UTF-8, which the program's main tells a console to expect.
  const TermCaps caps{};
#else
  const TermCaps caps = posix::caps_from_environment();
#endif
  const std::string out = in_code_set(o.out, caps), err = in_code_set(o.err, caps);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  // Output that could not be written (a full disk, a closed pipe) is a failure.
  if (std::fflush(stdout) != 0 && o.status == 0) return 1;
  return o.status;
}

}  // namespace kalip::program
