// The account of one calculation, as its result screen shows it, and the
// record of a run in plain text and CSV. The shell hands each account to an
// observer; what the observer does with it (a file, a page's panel) is its
// own business. Everything here is pure: no I/O, no clock of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/model/screen.h"
#include "screens/screens.h"

namespace kalip::shell {

// One input or one result. All texts are UTF-8.
struct AccountLine {
  std::string label;  // as the screen names it, without box, padding and ':'
  std::string value;  // the number as the program prints it, without the blanks around it
  std::string unit;   // "mm", "kg/mm²", ...; empty for a value without a unit
  bool operator==(const AccountLine&) const = default;
};

struct Account {
  LocalTime time;            // when the result screen was drawn
  std::string family;        // the main menu's item: "KESME KALIPLARI"
  std::string calculation;   // the result screen's title, and the sub-menu item it
                             // was chosen by: "KESME BOŞLUĞU (3mm'ye Kadar Saçlar için)"
  std::vector<AccountLine> inputs;   // in the order they were asked
  std::vector<AccountLine> results;  // in the order the box shows them
  bool operator==(const Account&) const = default;
};

// Told of every calculation once its result screen has been drawn, before
// the result's wait.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  virtual void calculated(const Account& account) = 0;
};

// The account of `calc` just shown at `time`: its inputs from `numbers`,
// its results the `values` its box printed. `chosen` are the labels of the
// menu items that led to it, the main menu's (its family) first; chosen
// from a menu below the family's, the last item names which one.
Account account_of(std::span<const std::string_view> chosen, const screens::Calculation& calc,
                   const screens::Numbers& numbers, std::span<const float> values,
                   const LocalTime& time);

// Plain text, for reading and printing (A4): lines of at most kRecordWidth
// characters, LF line ends.
inline constexpr int kRecordWidth = 72;
// "24.12.2026 05:11:02".
std::string record_time(const LocalTime& t);
// The heading of a run: program and version, the start time, a rule, a blank line.
std::string text_heading(const LocalTime& start, std::string_view version);
// One calculation, ending with a blank line. A force (a result in kg) also
// shows its value in kN after its unit: "2112  kg (20.71 kN)".
std::string text_block(const Account& account);

// CSV for a spreadsheet in a Turkish locale: ';' between fields, decimal
// commas, UTF-8, CRLF line ends. Columns: time, family, calculation, kind
// ("Girdi" or "Sonuç"), label, value, unit; one row per input and result,
// and after a force (a result in kg) a row of its own with its value in kN.
// A new file starts with kCsvByteOrderMark and csv_columns().
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";
std::string csv_columns();
// The row that begins a run: its time, kind "Başlangıç", label "kalip VERSION".
std::string csv_heading(const LocalTime& start, std::string_view version);
std::string csv_block(const Account& account);

}  // namespace kalip::shell
