#include "engine/run/deferred_reporter.h"

#include "engine/accumulation/byte_codec.h"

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

void TDeferredReporter::Encode(TByteWriter& out) const {
  out.Put(uint64_t(kept_.size()));
  for (const TKept& k : kept_) {
    out.Put(k.kind);
    out.Put(k.message);
    out.PutText(k.text);
  }
}

void TDeferredReporter::Decode(TByteReader& in) {
  uint64_t n = 0;
  in.Get(n);
  for (uint64_t i = 0; i < n; ++i) {
    TKept k{};
    in.Get(k.kind);
    in.Get(k.message);
    k.text = in.GetText();
    kept_.push_back(std::move(k));
  }
}

}  // namespace vostrel
