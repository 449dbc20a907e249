#pragma once
// The program's exception classes. Messages shown to users sometimes name the class of an
// error ("Could not process option ... (Exception)"), so each class knows its own name.

#include <stdexcept>
#include <string>
#include <utility>

namespace vostrel {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* ClassName() const noexcept { return "Exception"; }
};

#define VOSTREL_DECLARE_ERROR(Name)                                            \
  class Name : public Exception {                                              \
   public:                                                                     \
    using Exception::Exception;                                                \
    const char* ClassName() const noexcept override { return #Name; }          \
  };

VOSTREL_DECLARE_ERROR(EConvertError)    // a text that cannot be converted
VOSTREL_DECLARE_ERROR(EInOutError)      // file input and output
VOSTREL_DECLARE_ERROR(EFileNotFound)    // a named data file does not exist
VOSTREL_DECLARE_ERROR(ERangeError)      // an index outside its range
VOSTREL_DECLARE_ERROR(EAssertionFailed) // a programming error
VOSTREL_DECLARE_ERROR(EOutOfMemory)     // an allocation failed

#undef VOSTREL_DECLARE_ERROR

// A failure after which the program must stop (MAbort's cases: a broken invariant that the
// program cannot repair). Library code throws it instead of ending the process; the program's
// top level (the batch driver, main) catches it and calls MAbort, which reports the message
// and ends the program. Deliberately not a std::exception, so that no handler that reports
// an error and goes on takes it; handlers of everything (catch (...)) must pass it on.
class EAbort {
 public:
  explicit EAbort(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept { return message_.c_str(); }

 private:
  std::string message_;
};

// Class name of any exception: ours know theirs; standard ones map to close equivalents.
const char* ExceptionClassName(const std::exception& e) noexcept;

}  // namespace vostrel
