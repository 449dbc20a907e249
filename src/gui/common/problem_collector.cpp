#include "gui/common/problem_collector.h"

#include "gui/common/problems_dialog.h"

namespace vostrel {

TProblemCollector::TProblemCollector() : FSaved(CurrentMessagePresenter()) {
  SetMessagePresenter([this](MessageKind kind, const std::string& text) { FMessages.push_back({kind, text}); });
}

TProblemCollector::~TProblemCollector() {
  if (!FFinished) Finish(nullptr, nullptr);
}

std::optional<TProblem> TProblemCollector::Finish(QWidget* parent, TVostrel* model) {
  FFinished = true;
  SetMessagePresenter(FSaved);
  if (FMessages.size() == 1) ShowMessageBox(FMessages.front().kind, FMessages.front().text);
  if (FMessages.size() <= 1) return std::nullopt;
  std::vector<TProblem> problems;
  for (const TMessage& m : FMessages) problems.push_back(LocateProblem(m.text));
  TProblemsDialog dialog(parent, std::move(problems), model);
  dialog.exec();
  return dialog.Chosen();
}

}  // namespace vostrel
