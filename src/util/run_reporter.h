#pragma once
// TRunReporter: where the messages of one run go. A run takes its reporter with its options,
// and the code it calls (preparation, checks, diagnostics, random numbers, the user library,
// the control channel) reports through it instead of through the process-wide reporting
// routines, so that a run on a worker thread opens no message box and two runs never share
// one list of warnings. The batch sends a run's messages to its record, tests capture them,
// and the desktop program routes them to the run's simulation window.
//
// DefaultRunReporter() forwards to the reporting routines (util/output.h), which is what code
// that runs outside a run, or a run without a reporter of its own, uses.

#include <string>

#include "util/output.h"

namespace vostrel {

// The kinds of message that interrupt the user (a box interactively, a record line in a
// batch): ErrorMsg, Complain (a warning with a beep), WarningMsg and InfoMsg.
enum class TRunMessage { Error, Complaint, Warning, Information };

class TRunReporter {
 public:
  virtual ~TRunReporter() = default;

  // Progress words for the status line ("Initializing...").
  virtual void Status(const std::string& text) = 0;
  // A problem found while the model is prepared or simulated; it does not stop the run.
  virtual void RunWarning(const std::string& text) = 0;
  virtual void Message(TRunMessage kind, const std::string& text) = 0;
  // A yes/no question; a reporter nobody watches answers `def`.
  virtual TAnswer Ask(const std::string& text, TAnswer def) = 0;

  void Error(const std::string& text) { Message(TRunMessage::Error, text); }
  void Complain(const std::string& text) { Message(TRunMessage::Complaint, text); }
  void Warning(const std::string& text) { Message(TRunMessage::Warning, text); }
  void Information(const std::string& text) { Message(TRunMessage::Information, text); }
};

// Forwards to Display, DisplayRunError, ErrorMsg, Complain, WarningMsg, InfoMsg and AskYesNo.
TRunReporter& DefaultRunReporter();

}  // namespace vostrel
