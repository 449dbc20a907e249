#pragma once
// TLogger: levelled log events with a time stamp, handed to an installable handler. Without a
// handler (or when the handler leaves an event unhandled) debug and log events go to the
// debugger-output trace and errors, information and warnings become boxes.

#include <ctime>
#include <exception>
#include <functional>
#include <string>

#include "util/strutil.h"

namespace vostrel {

class TLogger {
 public:
  enum TEventType { etDebug = 0, etError = 1, etException = 2, etInfo = 3, etLog = 4, etWarn = 5 };
  static constexpr const char* EVENT_TYPES[] = {"Debug", "Error", "Exception", "Info", "Log", "Warn"};

  struct TLogEvent {
    TEventType EventType = etLog;
    std::string RawMessage;  // the caller's text
    std::string Message;     // the formatted line
    const std::exception* TheException = nullptr;
  };
  using LogHandlerType = std::function<void(const TLogEvent& event, bool& Handled)>;

  const LogHandlerType& LogHandler() const { return FLogHandler; }
  void SetLogHandler(LogHandlerType handler) { FLogHandler = std::move(handler); }

  void Debug();
  void Debug(const std::string& text);
  void Debug(const std::string& format, FmtArgs args);
  void Log();
  void Log(const std::string& text);
  void Log(const std::string& format, FmtArgs args);
  void Error(const std::string& text);
  void Error(const std::string& format, FmtArgs args);
  void Info(const std::string& text);
  void Info(const std::string& format, FmtArgs args);
  void Warn(const std::string& text);
  void Warn(const std::string& format, FmtArgs args);
  void Exception(const std::string& format, FmtArgs args, bool MsgOnly, const std::exception& e);
  void Exception(const std::string& text, const std::exception& e, bool MsgOnly);
  void Exception(const std::exception& e);

  static std::string ExceptionDescription(const std::exception& e);
  // "yyyy-mm-dd hh:nn:ss - Type: text" at the current local time.
  static std::string FormatMessage(TEventType type, const std::string& text);
  static std::string FormatMessageAt(TEventType type, const std::string& text, const std::tm& localTime);

 private:
  void Emit(TEventType type, const std::string& text, const std::exception* e = nullptr, bool msgOnly = true);
  LogHandlerType FLogHandler;
};

// The program's logger, created on first use.
TLogger& Logger();

}  // namespace vostrel
