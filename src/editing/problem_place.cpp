#include "editing/problem_place.h"

#include <cctype>
#include <initializer_list>

namespace vostrel {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool Mentions(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (text.find(word) != std::string::npos) return true;
  return false;
}

// The number in "... (N)" at the end of the text; 0 when there is none.
int TrailingNumber(const std::string& text) {
  if (text.size() < 3 || text.back() != ')') return 0;
  const std::size_t open = text.rfind('(');
  if (open == std::string::npos || open + 2 > text.size() - 1) return 0;
  int n = 0;
  for (std::size_t i = open + 1; i + 1 < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || n > 100000) return 0;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// The number after `prefix` up to the next non-digit; 0 when there is none.
int LeadingNumber(const std::string& text, std::size_t from) {
  int n = 0;
  for (std::size_t i = from; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n <= 100000; ++i)
    n = n * 10 + (text[i] - '0');
  return n;
}

// The Populations dialog's page of the value a population check names (its text after
// "Invalid input: ").
int PopulationPage(const std::string& what) {
  if (StartsWith(what, "Relative fecundity variability") || StartsWith(what, "Relative survival variability"))
    return kPopulationStdDevPage;
  if (StartsWith(what, "Catastrophe ")) return kPopulationCatastrophePage;
  for (const char* density : {"Rmax", "K=", "St.Dev of K", "Temporal trend in K", "Carrying capacity read from",
                              "Allee", "Dens-dep Dispersal", "Target population carrying capacity"})
    if (StartsWith(what, density)) return kPopulationDensityPage;
  return kPopulationGeneralPage;
}

}  // namespace

TProblem LocateProblem(const std::string& text) {
  TProblem problem{text};
  const std::string invalid = "Invalid input: ";
  if (StartsWith(text, "Stage matrix ")) {
    problem.index = LeadingNumber(text, 13);
    problem.place = TProblemPlace::StageMatrix;
  } else if (StartsWith(text, invalid)) {
    // "Invalid input: WHAT (N): WHY" says why after the number.
    const std::size_t why = text.find("): ");
    problem.index = TrailingNumber(why == std::string::npos ? text : text.substr(0, why + 1));
    const std::string what = text.substr(invalid.size());
    // The number after the text is the index of what it is about: a stage, a matrix, a
    // management action, else (the checks of every population) a population; 0 names none.
    if (StartsWith(what, "Please supply a unique name for stage"))
      problem.place = TProblemPlace::Stage;
    else if (StartsWith(what, "Invalid stage matrix"))
      problem.place = TProblemPlace::StageMatrix;
    else if (Mentions(what, {"harvest", "introduction", "Introduction", "Translocation"}))
      problem.place = TProblemPlace::ManagementAction;
    else {
      problem.place = TProblemPlace::Population;
      problem.page = PopulationPage(what);
    }
  }
  if (problem.index <= 0) {
    problem.index = 0;
    problem.place = TProblemPlace::None;
    problem.page = 0;
  }
  return problem;
}

std::string ProblemPlaceText(const TProblem& problem) {
  const std::string n = std::to_string(problem.index);
  switch (problem.place) {
    case TProblemPlace::Population: return "Population " + n;
    case TProblemPlace::Stage: return "Stage " + n;
    case TProblemPlace::StageMatrix: return "Stage matrix " + n;
    case TProblemPlace::ManagementAction: return "Action " + n;
    case TProblemPlace::None: break;
  }
  return {};
}

}  // namespace vostrel
