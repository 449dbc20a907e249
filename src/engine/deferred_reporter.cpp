#include "engine/deferred_reporter.h"

namespace vostrel {

void TDeferredReporter::Status(const std::string& text) { kept_.push_back({TKind::Status, TRunMessage::Information, text}); }

void TDeferredReporter::RunWarning(const std::string& text) {
  kept_.push_back({TKind::RunWarning, TRunMessage::Information, text});
}

void TDeferredReporter::Message(TRunMessage kind, const std::string& text) {
  kept_.push_back({TKind::Message, kind, text});
}

TAnswer TDeferredReporter::Ask(const std::string&, TAnswer def) { return def; }

void TDeferredReporter::ReplayTo(TRunReporter& target) {
  for (const TKept& k : kept_) {
    switch (k.kind) {
      case TKind::Status: target.Status(k.text); break;
      case TKind::RunWarning: target.RunWarning(k.text); break;
      case TKind::Message: target.Message(k.message, k.text); break;
    }
  }
  kept_.clear();
}

}  // namespace vostrel
