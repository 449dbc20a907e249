#pragma once
// Where a message of model preparation points: the population, stage, stage matrix or
// management action it names, read from the text preparation gives ("Invalid input: TEXT (N)",
// "Stage matrix N: ..."), so that a list of many problems can take the user to each one.

#include <string>
#include <vector>

namespace vostrel {

enum class TProblemPlace { None, Population, Stage, StageMatrix, ManagementAction };

struct TProblem {
  std::string text;
  TProblemPlace place = TProblemPlace::None;
  int index = 0;  // from 1; 0 with TProblemPlace::None
  // The page of the place's dialog that holds the value; for a population, the Populations
  // dialog's page (TPopulationPage).
  int page = 0;
};

// The pages of the Populations dialog, in its order.
enum TPopulationPage { kPopulationGeneralPage, kPopulationDensityPage, kPopulationStdDevPage, kPopulationCatastrophePage };

// The places a caller can take the user to (a problems list offers Go To for these only).
using TReachablePlaces = std::vector<TProblemPlace>;
inline const TReachablePlaces kEveryPlace{TProblemPlace::Population, TProblemPlace::Stage, TProblemPlace::StageMatrix,
                                          TProblemPlace::ManagementAction};

TProblem LocateProblem(const std::string& text);

// "Population 3", "Stage 2", "Stage matrix 1", "Action 4"; empty for none.
std::string ProblemPlaceText(const TProblem& problem);

}  // namespace vostrel
