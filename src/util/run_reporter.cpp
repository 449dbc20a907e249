#include "util/run_reporter.h"

namespace vostrel {

namespace {

class TRoutineReporter final : public TRunReporter {
 public:
  // The routines are named with their namespace: Complain is also a member of the reporter.
  void Status(const std::string& text) override { vostrel::Display(text); }
  void RunWarning(const std::string& text) override { vostrel::DisplayRunError(text); }
  void Message(TRunMessage kind, const std::string& text) override {
    switch (kind) {
      case TRunMessage::Error: vostrel::ErrorMsg(text); return;
      case TRunMessage::Complaint: vostrel::Complain(text); return;
      case TRunMessage::Warning: vostrel::WarningMsg(text); return;
      case TRunMessage::Information: vostrel::InfoMsg(text); return;
    }
  }
  TAnswer Ask(const std::string& text, TAnswer def) override { return vostrel::AskYesNo(text, def); }
};

}  // namespace

TRunReporter& DefaultRunReporter() {
  static TRoutineReporter reporter;
  return reporter;
}

}  // namespace vostrel
