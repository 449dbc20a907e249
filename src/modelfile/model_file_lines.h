#pragma once
// TModelFileLines: the model file as the reader consumes it, one line after the other, with
// the state a read needs: the file's version, the section being read (whose message reports
// a failure there) and one line that can be given back (the population list ends on the
// next section's first line).
//
// EModelFileError is a failure of the model part: the read stops and the message is reported
// after "File not loaded: ". A file that ends before the reader is done fails with the message
// of the section it ended in, so a file cut short is never taken for a complete one.

#include <optional>
#include <string>

#include "modelfile/result_codes.h"
#include "util/errors.h"
#include "util/textfile.h"

namespace vostrel {

class EModelFileError : public Exception {
 public:
  // `located`: the message already says where in the file the read stopped.
  explicit EModelFileError(const std::string& message, int code = kReadModelError, bool located = false)
      : Exception(message), code_(code), located_(located) {}
  const char* ClassName() const noexcept override { return "EModelFileError"; }
  int Code() const { return code_; }
  bool Located() const { return located_; }

 private:
  int code_;
  bool located_;
};

// Messages of the sections of the model part.
inline constexpr const char* kMsgInputData = "Error in reading input data";
inline constexpr const char* kMsgTooManyPopulations = "Too many populations";
inline constexpr const char* kMsgStageMatrices = "Error reading stage matrices";
inline constexpr const char* kMsgStdDevMatrices = "Error reading standard deviations matrix";
inline constexpr const char* kMsgConstraints = "Error reading constraints matrix";
inline constexpr const char* kMsgStageData = "Error reading stage data";

class TModelFileLines {
 public:
  explicit TModelFileLines(TextLineReader& file) : file_(file) {}

  // The next line; past the end of the file the read fails with the section's message.
  std::string Next();
  // The next call of Next returns this line again.
  void GiveBack(std::string line) { pending_ = std::move(line); }
  bool AtEnd() const { return !pending_ && file_.Eof(); }

  void SetSection(const std::string& message, int code = kReadModelError) {
    section_ = message;
    sectionCode_ = code;
  }
  // Fails with the section's message and code, followed by where the read stands and, when
  // given, why the line cannot be read.
  [[noreturn]] void Fail(const std::string& why = std::string()) const;
  // Where the read stands: the file and the number of the line last read.
  std::string Where() const;

  // The version number: the file's "(6.0)" gives 60.
  int Version() const { return version_; }
  void SetVersion(int version) { version_ = version; }
  // The file holds the items introduced with `version` (written as 10 times the number).
  bool From(int version) const { return version_ >= version; }

 private:
  TextLineReader& file_;
  std::optional<std::string> pending_;
  std::string section_ = kMsgInputData;
  int sectionCode_ = kReadModelError;
  int version_ = 0;
};

// A failure with a text of its own (the invalid-value texts, "Boolean error"); the reader adds
// where it stopped.
[[noreturn]] inline void FailRead(const std::string& message) { throw EModelFileError(message); }

}  // namespace vostrel
