#include "gui/results/message_tap.h"

namespace vostrel {

TMessageTap::TMessageTap(TMode mode) : FSaved(CurrentMessagePresenter()), FMode(mode) { Install(); }

TMessageTap::~TMessageTap() { SetMessagePresenter(FSaved); }

void TMessageTap::Install() {
  SetMessagePresenter([this](MessageKind kind, const std::string& text) {
    FLast = text;
    if (FMode == Hold) FHeld.emplace_back(kind, text);
    if (FMode != Forward) return;
    // The presenter that was in use (the default routing when there was none) shows it.
    SetMessagePresenter(FSaved);
    ShowMessageBox(kind, text);
    Install();
  });
}

void TMessageTap::ShowHeld(bool exceptLast) {
  std::vector<std::pair<MessageKind, std::string>> held;
  held.swap(FHeld);
  if (exceptLast && !held.empty()) held.pop_back();
  SetMessagePresenter(FSaved);
  for (const auto& [kind, text] : held) ShowMessageBox(kind, text);
  Install();
}

}  // namespace vostrel
