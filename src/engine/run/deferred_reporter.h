#pragma once
// TDeferredReporter: the reporter of a worker thread. It keeps the messages of the block of
// replications in progress, in order, and passes them to the run's reporter when the block's
// turn to be merged comes, so the run's messages arrive in the order a one-worker run gives
// them, and the run's reporter is only ever called from one thread at a time. A question
// cannot wait for its block's turn: it gets its default answer.

#include <string>
#include <vector>

#include "util/run_reporter.h"

namespace vostrel {

class TByteWriter;
class TByteReader;

class TDeferredReporter final : public TRunReporter {
 public:
  void Status(const std::string& text) override;
  void RunWarning(const std::string& text) override;
  void Message(TRunMessage kind, const std::string& text) override;
  TAnswer Ask(const std::string& text, TAnswer def) override;

  // Passes the kept messages to `target` in order, and forgets them.
  void ReplayTo(TRunReporter& target);
  void Discard() { kept_.clear(); }
  // The kept messages as bytes, and back (from another process of the run), after those kept.
  void Encode(TByteWriter& out) const;
  void Decode(TByteReader& in);

 private:
  enum class TKind { Status, RunWarning, Message };
  struct TKept {
    TKind kind;
    TRunMessage message;
    std::string text;
  };
  std::vector<TKept> kept_;
};

}  // namespace vostrel
