#pragma once
// The program's exception classes. Messages shown to users sometimes name the class of an
// error ("Could not process option ... (Exception)"), so each class knows its own name.

#include <stdexcept>
#include <string>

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

// Class name of any exception: ours know theirs; standard ones map to close equivalents.
const char* ExceptionClassName(const std::exception& e) noexcept;

}  // namespace vostrel
