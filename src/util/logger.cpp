#include "util/logger.h"

#include <ctime>

#include "util/errors.h"
#include "util/output.h"
#include "util/trace.h"

namespace vostrel {

namespace {
const char* const kSeparator = "--------------------";
}

std::string TLogger::ExceptionDescription(const std::exception& e) {
  std::string text = std::string(ExceptionClassName(e)) + ": " + e.what();
  if (!SameText(text.substr(0, 9), "Exception")) text = "Exception " + text;
  return text;
}

std::string TLogger::FormatMessageAt(TEventType type, const std::string& text, const std::tm& tm) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(stamp) + " - " + EVENT_TYPES[type] + ": " + text;
}

std::string TLogger::FormatMessage(TEventType type, const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FormatMessageAt(type, text, tm);
}

void TLogger::Emit(TEventType type, const std::string& text, const std::exception* e, bool msgOnly) {
  TLogEvent event;
  event.EventType = type;
  event.RawMessage = text;
  event.Message = FormatMessage(type, text);
  event.TheException = e;
  if (type == etException && e && !msgOnly) {
    std::string suffix = " (" + ExceptionDescription(*e) + ")";
    event.RawMessage += suffix;
    event.Message += suffix;
  }
  bool handled = false;
  if (FLogHandler) FLogHandler(event, handled);
  if (handled) return;
  switch (type) {
    case etDebug:
    case etLog: ODS(text); break;
    case etError: ShowMessageBox(MessageKind::Error, text); break;
    case etInfo: ShowMessageBox(MessageKind::Information, text); break;
    case etWarn: ShowMessageBox(MessageKind::Warning, text); break;
    case etException: ShowMessageBox(MessageKind::Plain, text); break;
  }
}

void TLogger::Debug() { Emit(etDebug, kSeparator); }
void TLogger::Debug(const std::string& text) { Emit(etDebug, text); }
void TLogger::Debug(const std::string& format, FmtArgs args) { Emit(etDebug, SafeFormat(format, args)); }
void TLogger::Log() { Emit(etLog, kSeparator); }
void TLogger::Log(const std::string& text) { Emit(etLog, text); }
void TLogger::Log(const std::string& format, FmtArgs args) { Emit(etLog, SafeFormat(format, args)); }
void TLogger::Error(const std::string& text) { Emit(etError, text); }
void TLogger::Error(const std::string& format, FmtArgs args) { Emit(etError, SafeFormat(format, args)); }
void TLogger::Info(const std::string& text) { Emit(etInfo, text); }
void TLogger::Info(const std::string& format, FmtArgs args) { Emit(etInfo, SafeFormat(format, args)); }
void TLogger::Warn(const std::string& text) { Emit(etWarn, text); }
void TLogger::Warn(const std::string& format, FmtArgs args) { Emit(etWarn, SafeFormat(format, args)); }

void TLogger::Exception(const std::string& format, FmtArgs args, bool MsgOnly, const std::exception& e) {
  Emit(etException, SafeFormat(format, args), &e, MsgOnly);
}
void TLogger::Exception(const std::string& text, const std::exception& e, bool MsgOnly) {
  Emit(etException, text, &e, MsgOnly);
}
void TLogger::Exception(const std::exception& e) { Emit(etException, ExceptionDescription(e), &e, false); }

TLogger& Logger() {
  static TLogger logger;
  return logger;
}

}  // namespace vostrel
