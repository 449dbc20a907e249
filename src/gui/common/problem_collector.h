#pragma once
// TProblemCollector: while it lives, the messages a check gives are kept instead of shown one
// box after another. Finish shows them: a single message as its box, several in one
// TProblemsDialog (a message given twice is listed once); it returns the problem the user
// chose to go to. Used around model loading and preparation, which can find a problem in
// every population of a large model.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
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
  // names the places. Only a problem at one of `reachable` can be chosen.
  // Adds `extra` to each message collected so far that contains `containing`.
  void Amend(const std::string& containing, const std::string& extra);
  std::optional<TProblem> Finish(QWidget* parent, TVostrel* model, const TReachablePlaces& reachable = kEveryPlace);

 private:
  struct TMessage {
    MessageKind kind;
    std::string text;
  };
  MessagePresenter FSaved;
  std::mutex FMutex;  // a check may report from a worker thread
  std::vector<TMessage> FMessages;
  std::unordered_set<std::string> FSeen;
  bool FFinished = false;
};

}  // namespace vostrel
