#include "gui/common/problem_collector.h"

#include "gui/common/problems_dialog.h"

namespace vostrel {

TProblemCollector::TProblemCollector() : FSaved(CurrentMessagePresenter()) {
  SetMessagePresenter([this](MessageKind kind, const std::string& text) {
    std::lock_guard lock(FMutex);
    if (FSeen.insert(text).second) FMessages.push_back({kind, text});
  });
}

TProblemCollector::~TProblemCollector() {
  if (!FFinished) Finish(nullptr, nullptr);
}

void TProblemCollector::Amend(const std::string& containing, const std::string& extra) {
  std::lock_guard lock(FMutex);
  for (TMessage& m : FMessages)
    if (m.text.find(containing) != std::string::npos) m.text += extra;
}

std::optional<TProblem> TProblemCollector::Finish(QWidget* parent, TVostrel* model, const TReachablePlaces& reachable) {
  FFinished = true;
  SetMessagePresenter(FSaved);
  std::vector<TMessage> messages;
  {
    std::lock_guard lock(FMutex);
    messages.swap(FMessages);
  }
  if (messages.size() == 1) ShowMessageBox(messages.front().kind, messages.front().text);
  if (messages.size() <= 1) return std::nullopt;
  std::vector<TProblem> problems;
  for (const TMessage& m : messages) problems.push_back(LocateProblem(m.text));
  TProblemsDialog dialog(parent, std::move(problems), model, reachable);
  dialog.exec();
  return dialog.Chosen();
}

}  // namespace vostrel
