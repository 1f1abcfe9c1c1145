// The --record file: each calculation's account appended as it is shown,
// in plain text or CSV. The formatting and the bookkeeping are here; the
// file itself is behind RecordFile, one small piece per system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/record.h"

namespace kalip::program {

enum class RecordFormat { Text, Csv };

// CSV when the name ends in ".csv" (any case), plain text otherwise.
RecordFormat record_format_of(std::string_view path);

// How long a write to the record may make no progress (a pipe nobody
// reads, a file another program keeps locked) before the record is given up
// for the rest of the run.
inline constexpr int kRecordPatienceMs = 3000;

// A file opened for appending. append() puts `bytes` at the end in one
// write, under the file's lock, and on the disk before it returns; false
// when any of it failed, and then what went out of it is taken back where
// that can be done. It never holds the program: it stops when an ending
// signal comes, and gives the file up when nothing went for the patience
// given; each later append then fails at once.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Whether the file held nothing when it was opened.
  virtual bool was_empty() const = 0;
  // Whether what the file held ends with a line end (also when it held
  // nothing, or that could not be read).
  virtual bool ends_a_line() const = 0;
  virtual bool append(std::string_view bytes) = 0;
  // The words for the last failure: the system's ("No space left on
  // device"), or the ones below.
  virtual std::string last_error() const = 0;
  // A failed append left part of its bytes in the file (or sent them down
  // a pipe), where they could not be taken back.
  virtual bool part_left() const = 0;
};

// The words for failures that have no system error of their own.
inline constexpr const char* kNoReaderWords = "no program reads from the pipe";
std::string stalled_words(int patience_ms);
std::string locked_words(int patience_ms);

// Opens `path` (UTF-8) for appending, creating it if needed; nullptr and
// the words for why in `error` when that cannot be done.
std::unique_ptr<RecordFile> open_record_file(const std::string& path, std::string& error,
                                             int patience_ms = kRecordPatienceMs);

// The observer that writes the record: the run's heading when made, then a
// block per calculation. A failed write does not stop the program; it is
// counted and told at the end.
class Recorder : public shell::RecordObserver {
 public:
  Recorder(RecordFile& file, RecordFormat format, std::string_view version,
           const LocalTime& start);
  void calculated(const shell::Account& account) override;

  // Calculations (and the heading) that could not be written.
  int failures() const { return failures_; }
  // The words for the last failure.
  const std::string& error() const { return error_; }
  // The line for standard error at the end, "" when all went well.
  std::string failure_line(std::string_view path, bool turkish) const;

 private:
  void put(const std::string& bytes, bool is_calculation);

  RecordFile& file_;
  RecordFormat format_;
  int failures_ = 0;
  int lost_calculations_ = 0;
  std::string error_;
};

// The --record of one run of a program: the file and its recorder, and at
// the end what the run's status becomes when some of it was not written.
class RunRecord {
 public:
  // A record that could not be written is told after the terminal is given
  // back: one line, and this status in place of an ordinary end's.
  static constexpr int kNotWritten = 74;

  // Opens `path` and writes the run's heading; false, with the line for
  // standard error (UTF-8), when it cannot be opened or takes not even
  // the heading.
  bool open(const std::string& path, bool turkish, std::string_view version, const LocalTime& start,
            std::string& line);
  Recorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // The status to end with; `line` gets what to tell on standard error
  // (UTF-8), or nothing.
  int ended(int status, std::string& line) const;

 private:
  std::string path_;
  bool turkish_ = false;
  std::unique_ptr<RecordFile> file_;
  std::optional<Recorder> recorder_;
};

}  // namespace kalip::program
