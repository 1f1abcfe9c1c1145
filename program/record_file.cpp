/*
 * Picks the record's format from its path, turns a heading and each calculation into bytes for a
 * RecordFile, and keeps count of what was lost. RunRecord::open() must succeed before recorder()
 * gives an observer; calculated() then sends each block through put(), the one place where
 * append() is called and failures are counted. A failure there is only remembered, and ended()
 * turns it into a line and an exit status.
 */
#include "program/record_file.h"

#include <cctype>

#include "program/arguments.h"

namespace kalip::program {

RecordFormat record_format_of(std::string_view path) {
  constexpr std::string_view kCsv = ".csv";
  // Without this, the unsigned subtraction below would wrap for a short path and substr() would
  // throw. A path that is just ".csv" passes and counts as CSV.
  if (path.size() < kCsv.size()) return RecordFormat::Text;
  const std::string_view end = path.substr(path.size() - kCsv.size());
  for (std::size_t i = 0; i < kCsv.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(end[i])) != kCsv[i]) return RecordFormat::Text;
  return RecordFormat::Csv;
}

namespace {

// Whole seconds where possible: 3000 gives "3 seconds", 1000 "1 second", 1500 "1500 ms".
std::string duration(int ms) {
  if (ms % 1000 != 0) return std::to_string(ms) + " ms";
  return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

}  // namespace

std::string stalled_words(int patience_ms) {
  return "nothing could be written for " + duration(patience_ms);
}

std::string locked_words(int patience_ms) {
  return "another program kept the file locked for " + duration(patience_ms);
}

Recorder::Recorder(RecordFile& file, RecordFormat format, std::string_view version,
                   const LocalTime& start)
    : file_(file), format_(format) {
  // A file whose last line has no end (written by hand, or by another
  // program) would have the heading glued onto that line.
  std::string heading;
  if (!file_.ends_a_line()) heading = format_ == RecordFormat::Text ? "\n" : "\r\n";
  if (format_ == RecordFormat::Text) {
    put(heading + shell::text_heading(start, version), false);
    return;
  }
  // A spreadsheet takes a file as UTF-8 only with the mark at its very
  // start; further runs append rows under the same column names.
  if (file_.was_empty()) heading = std::string(shell::kCsvByteOrderMark) + shell::csv_columns();
  // Replacing `heading` above loses no line end: an empty file counts as ending a line, so it was
  // still "".
  put(heading + shell::csv_heading(start, version), false);
}

void Recorder::calculated(const shell::Account& account) {
  put(format_ == RecordFormat::Text ? shell::text_block(account) : shell::csv_block(account), true);
}

void Recorder::put(const std::string& bytes, bool is_calculation) {
  if (file_.append(bytes)) return;
  ++failures_;
  // A lost heading counts as a failure but not as a calculation, so failures_ can be the larger of
  // the two.
  if (is_calculation) ++lost_calculations_;
  error_ = file_.last_error();
}

// `path` goes into the line as it is; the caller makes it printable first.
std::string Recorder::failure_line(std::string_view path, bool turkish) const {
  if (failures_ == 0) return "";
  const std::string n = std::to_string(lost_calculations_);
  const std::string file(path);
  const bool part = file_.part_left();
  if (turkish)
    return "kalip: kayıt dosyası '" + file + "' yazılamadı (" + error_ + "); " + n +
           " hesap kaydedilmedi" + (part ? ", birinin bir kısmı yazıldı" : "") + "\n";
  return "kalip: the record file '" + file + "' could not be written (" + error_ + "); " + n +
         (lost_calculations_ == 1 ? " calculation" : " calculations") + " not recorded" +
         (part ? ", part of one written" : "") + "\n";
}

bool RunRecord::open(const std::string& path, bool turkish, std::string_view version,
                     const LocalTime& start, std::string& line) {
  path_ = path;
  turkish_ = turkish;
  std::string error;
  file_ = open_record_file(path, error);
  if (!file_) {
    const std::string shown = printable(path);
    line = turkish ? "kalip: kayıt dosyası '" + shown + "' açılamıyor: " + error + "\n"
                   : "kalip: cannot open the record file '" + shown + "': " + error + "\n";
    return false;
  }
  recorder_.emplace(*file_, record_format_of(path), version, start);
  if (recorder_->failures() == 0) return true;
  // A file that takes not even the heading (a full device) would lose
  // every calculation: refused now, as one that cannot be opened.
  const std::string shown = printable(path);
  line = turkish ? "kalip: kayıt dosyası '" + shown + "' yazılamıyor: " + recorder_->error() + "\n"
                 : "kalip: cannot write to the record file '" + shown + "': " + recorder_->error() + "\n";
  // The recorder holds a reference to *file_, so it goes first.
  recorder_.reset();
  file_.reset();
  return false;
}

int RunRecord::ended(int status, std::string& line) const {
  line.clear();
  if (!recorder_ || recorder_->failures() == 0) return status;
  line = recorder_->failure_line(printable(path_), turkish_);
  // Only 0, 1 and 130 give way to 74; another status, such as 70, is kept, though the line is
  // still told.
  return status == 0 || status == 1 || status == 130 ? kNotWritten : status;
}

}  // namespace kalip::program
