#pragma once
// TScriptMessages: the messages of one call of the scripting surface (a read, a change, a
// save, a run), kept in order so that an error can carry them and a script can read the
// warnings of a call that succeeded. A script has no message boxes and nobody to answer a
// question: every question gets its default answer. It is the reporter of a run (workers may
// report from several threads) and, through TMessageRoute, the receiver of the program-wide
// reporting routines that the reader, the writer and model preparation use.

#include <mutex>
#include <string>
#include <vector>

#include "util/run_reporter.h"

namespace vostrel {

class TScriptMessages final : public TRunReporter {
 public:
  void Status(const std::string&) override {}
  void RunWarning(const std::string& text) override { Add(text); }
  void Message(TRunMessage, const std::string& text) override { Add(text); }
  TAnswer Ask(const std::string&, TAnswer def) override { return def; }

  void Add(const std::string& text);
  std::vector<std::string> Take();  // the messages so far; the list is empty afterwards

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

// While it lives, the program-wide reporting routines (message boxes, run errors, questions)
// report to `messages` instead of the terminal, as outside a batch run.
class TMessageRoute {
 public:
  explicit TMessageRoute(TScriptMessages& messages);
  ~TMessageRoute();
  TMessageRoute(const TMessageRoute&) = delete;
  TMessageRoute& operator=(const TMessageRoute&) = delete;

 private:
  bool wasBatch_;
};

}  // namespace vostrel
