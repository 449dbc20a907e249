// Where a message of model preparation points, for the problems list.

#include "editing/problem_place.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

// Each case maps one preparation message to a place, an index, the text shown for it and a page of
// the Populations dialog. The index comes from the number in parentheses. A "(0)", a "(x)", a
// message without a number and an empty text all give None, with index 0 and empty text.
TEST(ProblemPlace, MessagesOfPreparationNameTheirPlaceAndPage) {
  using P = TProblemPlace;
  const struct {
    const char* text;
    P place;
    int index;
    const char* where;
    // Cases that give only four fields fall back to the general page.
    int page = kPopulationGeneralPage;  // of the Populations dialog
  } cases[] = {
      {"Invalid input: Please supply a unique name for population (12)", P::Population, 12, "Population 12"},
      {"Invalid input: K=-5 (3)", P::Population, 3, "Population 3", kPopulationDensityPage},
      {"Invalid input: Initial abundance (4)", P::Population, 4, "Population 4"},
      {"Invalid input: Relative fecundity < 0 (2)", P::Population, 2, "Population 2"},
      {"Invalid input: Relative survival from S.SCH (2)", P::Population, 2, "Population 2"},
      {"Invalid input: St.Dev of K (2)", P::Population, 2, "Population 2", kPopulationDensityPage},
      {"Invalid input: Temporal trend in K (too large) (2)", P::Population, 2, "Population 2", kPopulationDensityPage},
      {"Invalid input: Allee must be > 0 (2)", P::Population, 2, "Population 2", kPopulationDensityPage},
      {"Invalid input: Dens-dep Dispersal (2)", P::Population, 2, "Population 2", kPopulationDensityPage},
      {"Invalid input: Target population carrying capacity threshold (2)", P::Population, 2, "Population 2",
       kPopulationDensityPage},
      {"Invalid input: Relative fecundity variability < 0 (6)", P::Population, 6, "Population 6", kPopulationStdDevPage},
      {"Invalid input: Relative survival variability too large (6)", P::Population, 6, "Population 6",
       kPopulationStdDevPage},
      {"Invalid input: Catastrophe 2 effect (7)", P::Population, 7, "Population 7", kPopulationCatastrophePage},
      {"Invalid input: Please supply a unique name for stage (2)", P::Stage, 2, "Stage 2"},
      {"Invalid input: Invalid stage matrix 4 \"Wet (year)\" (4)", P::StageMatrix, 4, "Stage matrix 4"},
      {"Stage matrix 2: some survival is above 1", P::StageMatrix, 2, "Stage matrix 2"},
      {"Invalid input: Condition for harvest cannot be \"If N <\" (5)", P::ManagementAction, 5, "Action 5"},
      {"Invalid input: Carrying capacity read from K.KCH (0)", P::None, 0, ""},
      {"Invalid input: Rmax (x)", P::None, 0, ""},
      // The reason after the number does not hide it.
      {"Invalid input: Rmax (3): Rmax of population 3 (Pop 3) is \"0.9\", below 1, the least it may be",
       P::Population, 3, "Population 3", kPopulationDensityPage},
      {"Invalid input: Rmax (x): Rmax of population 3 (Pop 3) is \"x\", not a number", P::None, 0, ""},
      {"Some population management actions are ignored because of 2 invalid inputs", P::None, 0, ""},
      {"", P::None, 0, ""},
  };
  // The table also checks that the fields of each entry (place, page) match the message's subject.
  // For example, K, Allee and dispersal messages point to the density page, variability messages
  // to the standard deviation page, and a catastrophe message to the catastrophe page.
  for (const auto& c : cases) {
    const TProblem problem = LocateProblem(c.text);
    // LocateProblem returns the message text unchanged next to the place it finds.
    EXPECT_EQ(problem.text, c.text);
    EXPECT_EQ(problem.place, c.place) << c.text;
    EXPECT_EQ(problem.index, c.index) << c.text;
    // ProblemPlaceText names the place and its number, and gives an empty text for None.
    EXPECT_EQ(ProblemPlaceText(problem), c.where) << c.text;
    EXPECT_EQ(problem.page, c.page) << c.text;
  }
}

}  // namespace
}  // namespace vostrel
