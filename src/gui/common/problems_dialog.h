#pragma once
// TProblemsDialog: many messages of one check in one list instead of a box each: where each
// problem is (its population, stage, stage matrix or management action) and its text, whole,
// wrapped over lines. A
// double-click (or Enter, or Go To) closes the list and names the problem chosen, so that
// the caller can take the user there; where the caller can take the user nowhere, the list
// only informs.

#include <QDialog>
#include <optional>
#include <vector>

#include "editing/problem_place.h"

class QTreeWidget;
class QPushButton;

namespace vostrel {

class TVostrel;

class TProblemsDialog : public QDialog {
  Q_OBJECT

 public:
  // `model` (not owned, may be null) names the populations and stages of the places; Go To
  // is offered for problems at one of `reachable`.
  TProblemsDialog(QWidget* parent, std::vector<TProblem> problems, TVostrel* model,
                  const TReachablePlaces& reachable = kEveryPlace);

  QTreeWidget* List() const { return FList; }
  // The problem the user chose to go to; empty after Close.
  const std::optional<TProblem>& Chosen() const { return FChosen; }

 private:
  void GoTo(int row);
  bool CanGoTo(int row) const;

  std::vector<TProblem> FProblems;
  TReachablePlaces FReachable;
  QTreeWidget* FList;
  QPushButton* FGoTo;
  std::optional<TProblem> FChosen;
};

}  // namespace vostrel
