#pragma once
// TProblemCollector: while it lives, the messages a check gives are kept instead of shown one
// box after another. Finish shows them: a single message as its box, several in one
// TProblemsDialog; it returns the problem the user chose to go to. Used around model
// preparation, which can find a problem in every population of a large model.

#include <optional>
#include <vector>

#include "editing/problem_place.h"
#include "util/output.h"

class QWidget;

namespace vostrel {

class TVostrel;

class TProblemCollector {
 public:
  TProblemCollector();
  ~TProblemCollector();
  TProblemCollector(const TProblemCollector&) = delete;
  TProblemCollector& operator=(const TProblemCollector&) = delete;

  // Restores the presenter and shows what was collected; `model` (not owned, may be null)
  // names the places.
  std::optional<TProblem> Finish(QWidget* parent, TVostrel* model);

 private:
  struct TMessage {
    MessageKind kind;
    std::string text;
  };
  MessagePresenter FSaved;
  std::vector<TMessage> FMessages;
  bool FFinished = false;
};

}  // namespace vostrel
