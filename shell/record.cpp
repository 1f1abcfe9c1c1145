#include "shell/record.h"

#include <algorithm>
#include <cstdio>

#include "numbers/number.h"

namespace kalip::shell {

using namespace screens;  // the tables this layer runs

namespace {

// Characters, not bytes: every character the tables use is one column wide.
int columns(std::string_view utf8) {
  int n = 0;
  // Skips continuation bytes (10xxxxxx): "ÇEKME" is 6 bytes but counts 5.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The result points into the caller's text, so a temporary must be copied before it goes away.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The number's printed text without its sign blank and trailing blank.
std::string printed(float v) { return std::string(trim(format_number(v))); }

std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string unit_of(const char* unit) { return unit ? unit : ""; }

// A force is computed in kilograms-force; reports are handed in with
// newtons. The value in kN of a result in kg, to four significant digits,
// from the number as printed; empty for any other unit.
std::string kilonewtons(const AccountLine& l) {
  if (l.unit != "kg") return "";
  const NumberReading r = read_number(l.value);
  if (l.value.empty() || r.error != 0 || r.end != l.value.size()) return "";
  return std::string(trim(format_digits(r.value * 9.80665 / 1000, 4)));
}

// What follows a value in the text: its unit, and a force's kN (a result's:
// an input in kg was typed so, and stays as typed).
std::string tail(const AccountLine& l, bool result) {
  const std::string kn = result ? kilonewtons(l) : "";
  return kn.empty() ? l.unit : l.unit + " (" + kn + " kN)";
}

// Words of `text` in lines of at most `width` columns; a word longer than
// that is cut.
std::vector<std::string> wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    // An empty word means a run of spaces. Adding one here keeps the run inside a line: "a  b"
    // becomes "a", then "a ", then "a  b". Leading spaces are dropped.
    if (word.empty()) {
      if (!line.empty()) line += ' ';
      continue;
    }
    // The width must be at least 1; with 0 nothing would be cut off and the loop would not end.
    while (columns(word) > width) {
      if (!line.empty()) lines.push_back(std::string(trim(line))), line.clear();
      std::size_t cut = 0;
      for (int c = 0; c < width; ++c) {
        // Steps over a whole character, lead byte and continuation bytes, so a cut never splits
        // one.
        ++cut;
        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
      }
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
    }
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (columns(joined) <= width) {
      line = joined;
    } else {
      // The line can't be empty here, because a word alone already fits after the cutting above.
      lines.push_back(std::string(trim(line)));
      line = std::string(word);
    }
  }
  // Gives at least one line even for empty text, which text_block relies on when it takes
  // label.back().
  if (!line.empty() || lines.empty()) lines.push_back(std::string(trim(line)));
  return lines;
}

std::string padded_right(std::string_view s, int width) {
  // Text already wider than the column is left whole, without padding.
  return std::string(s) + std::string(static_cast<std::size_t>(std::max(0, width - columns(s))), ' ');
}
std::string padded_left(std::string_view s, int width) {
  return std::string(static_cast<std::size_t>(std::max(0, width - columns(s))), ' ') + std::string(s);
}

std::string csv_time(const LocalTime& t) {
  return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + " " + two(t.hour) + ":" +
         two(t.minute) + ":" + two(t.second);
}

// A field, quoted when it holds the separator, a quote or a line end.
std::string csv_field(std::string_view s) {
  // Otherwise the field is wrapped in quotes and inner quotes are doubled: a"b becomes "a""b".
  if (s.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (const char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// The fields are only views, but temporaries passed in the braces live until the call is over, and
// the row is a copy.
std::string csv_row(std::initializer_list<std::string_view> fields) {
  std::string row;
  bool first = true;
  for (const std::string_view f : fields) {
    if (!first) row += ';';
    first = false;
    row += csv_field(f);
  }
  return row + "\r\n";
}

// A Turkish spreadsheet reads "1,5" as a number, "1.5" as a date.
std::string decimal_comma(std::string v) {
  // With ';' as the separator, the comma needs no quoting.
  std::replace(v.begin(), v.end(), '.', ',');
  return v;
}

}  // namespace

Account account_of(std::span<const std::string_view> chosen, const Calculation& calc,
                   const Numbers& numbers, std::span<const float> values, const LocalTime& time) {
  Account a;
  a.time = time;
  if (!chosen.empty()) a.family = chosen.front();
  a.calculation = calc.shown_result_title()[1].label;
  if (chosen.size() > 2) a.calculation += " (" + std::string(chosen.back()) + ")";
  for (const Prompt& p : calc.prompts)
    a.inputs.push_back({std::string(p.label()), printed(numbers[p.target]), unit_of(p.unit)});
  std::size_t k = 0;
  for (const ResultLine& l : calc.result_box) {
    if (!l.value || k == values.size()) continue;
    a.results.push_back({std::string(l.label), printed(values[k++]), unit_of(l.unit)});
  }
  return a;
}

std::string record_time(const LocalTime& t) {
  return two(t.day) + "." + two(t.month) + "." + std::to_string(t.year) + " " + two(t.hour) + ":" +
         two(t.minute) + ":" + two(t.second);
}

std::string text_heading(const LocalTime& start, std::string_view version) {
  return "kalip " + std::string(version) + " · " + record_time(start) + "\n" +
         std::string(kRecordWidth, '=') + "\n\n";
}

std::string text_block(const Account& a) {
  // "    label  value  unit" for an input, "  = label  value  unit" for a
  // result: values right-aligned in one column, labels wrapped if long.
  constexpr int kIndent = 4;
  int label_w = 0, value_w = 0, unit_w = 0;
  for (const auto* lines : {&a.inputs, &a.results})
    for (const AccountLine& l : *lines) {
      label_w = std::max(label_w, columns(l.label));
      value_w = std::max(value_w, columns(l.value));
      unit_w = std::max(unit_w, columns(tail(l, lines == &a.results)));
    }
  label_w = std::max(8, std::min(label_w, kRecordWidth - kIndent - 2 - value_w - 2 - unit_w));
  std::string out = record_time(a.time) + " · " + a.family + "\n";
  for (const std::string& l : wrapped(a.calculation, kRecordWidth)) out += l + "\n";
  const auto put = [&](const AccountLine& l, bool result) {
    const std::string_view lead = result ? "  = " : "    ";
    const std::vector<std::string> label = wrapped(l.label, label_w);
    for (std::size_t k = 0; k + 1 < label.size(); ++k) out += std::string(lead) + label[k] + "\n";
    std::string line = std::string(lead) + padded_right(label.back(), label_w) + "  " +
                       padded_left(l.value, value_w);
    if (const std::string t = tail(l, result); !t.empty()) line += "  " + t;
    out += line + "\n";
  };
  for (const AccountLine& l : a.inputs) put(l, false);
  for (const AccountLine& l : a.results) put(l, true);
  return out + "\n";
}

std::string csv_columns() {
  // These seven columns fix the order for the rows of csv_heading and csv_block.
  return csv_row({"Zaman", "Kalıp", "Hesap", "Tür", "Ad", "Değer", "Birim"});
}

std::string csv_heading(const LocalTime& start, std::string_view version) {
  // Empty fields keep the start row at seven columns.
  return csv_row({csv_time(start), "", "", "Başlangıç", "kalip " + std::string(version), "", ""});
}

std::string csv_block(const Account& a) {
  const std::string time = csv_time(a.time);
  std::string out;
  for (const AccountLine& l : a.inputs)
    out += csv_row({time, a.family, a.calculation, "Girdi", l.label, decimal_comma(l.value), l.unit});
  for (const AccountLine& l : a.results) {
    out += csv_row({time, a.family, a.calculation, "Sonuç", l.label, decimal_comma(l.value), l.unit});
    if (const std::string kn = kilonewtons(l); !kn.empty())
      out += csv_row({time, a.family, a.calculation, "Sonuç", l.label, decimal_comma(kn), "kN"});
  }
  return out;
}

}  // namespace kalip::shell
