#include "gui/results/message_tap.h"

namespace vostrel {

TMessageTap::TMessageTap(bool forward) : FSaved(CurrentMessagePresenter()), FForward(forward) { Install(); }

TMessageTap::~TMessageTap() { SetMessagePresenter(FSaved); }

void TMessageTap::Install() {
  SetMessagePresenter([this](MessageKind kind, const std::string& text) {
    FLast = text;
    if (!FForward) return;
    // The presenter that was in use (the default routing when there was none) shows it.
    SetMessagePresenter(FSaved);
    ShowMessageBox(kind, text);
    Install();
  });
}

}  // namespace vostrel
