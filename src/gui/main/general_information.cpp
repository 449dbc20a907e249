/*
 * Builds what the main window's general information list shows: a fixed table of the 21 lines'
 * labels, hints and editors, and the value text each line takes from a model.
 * GeneralInformationValues returns its strings in the same order as GeneralInformationData, so
 * index i of both describes the same line, and the list view pairs them only by that position. The
 * helper functions reduce enums, matrices and population records to short words or totals.
 * ModelEditorTitle gives the title of the dialog each editor value stands for.
 */
#include "gui/main/general_information.h"

#include <cmath>

#include "model/vostrel.h"

namespace vostrel {

namespace {

constexpr const char* kGeneralHint = "Click to edit general information";
using E = TModelEditor;

// The three single-sex or unsexed cases return at once; only TwoSexes falls through to name the
// mating system, where any value other than monogamous or polygynous reads as polyandrous.
std::string SexStructureText(const TVostrel& m) {
  switch (m.SexStructure) {
    case SexStructureType::OnlyFemale:
      return "only females";
    case SexStructureType::OnlyMale:
      return "only males ";
    case SexStructureType::AllIndividuals:
      return "all individuals";
    case SexStructureType::TwoSexes:
      break;
  }
  const char* mating = m.MatingSystem == MatingSystemType::Monogamous   ? "monogamous"
                       : m.MatingSystem == MatingSystemType::Polygynous ? "polygynous"
                                                                        : "polyandrous";
  return std::string("both males and females (") + mating + ")";
}

// Fec and Surv have their own wording; every other value falls to the default and reads as acting
// on all vital rates.
std::string DDActingText(const TVostrel& m) {
  switch (m.DDacting) {
    case DDactionType::Fec:
      return "affects fecundities";
    case DDactionType::Surv:
      return "affects survival rates";
    default:
      return "affects all vital rates";
  }
}

}  // namespace

// Row order must match the order of GeneralInformationValues' result and the row indexes the list
// view emits. The three unlabelled rows carry the second to fourth comment lines. Only the
// catastrophe rows have a nonzero page (1 and 2), so each opens the catastrophes dialog on its own
// catastrophe.
const std::array<TGeneralInformationRec, kGeneralInformationLines> GeneralInformationData{{
    {"Title", kGeneralHint, E::GeneralInformation, 0},
    {"Comment", kGeneralHint, E::GeneralInformation, 0},
    {"", kGeneralHint, E::GeneralInformation, 0},
    {"", kGeneralHint, E::GeneralInformation, 0},
    {"", kGeneralHint, E::GeneralInformation, 0},
    {"Replications", kGeneralHint, E::GeneralInformation, 0},
    {"Duration", kGeneralHint, E::GeneralInformation, 0},
    {"Constraints", kGeneralHint, E::GeneralInformation, 0},
    {"Density dependence", "Click to edit density dependence", E::DensityDependence, 0},
    {"Stages", "Click to edit stages", E::Stages, 0},
    {"Model includes", "Click to edit sex structure", E::SexStructure, 0},
    {"Stage matrices", "Click to edit stage matrices", E::StageMatrix, 0},
    {"St. dev. matrices", "Click to edit standard deviation matrices", E::StdDevMatrix, 0},
    {"Populations", "Click to edit populations", E::Populations, 0},
    {"Initial abundances", "Click to edit inital abundances", E::InitialAbundances, 0},
    {"Demographic stoch.", "Click to edit stochasticity", E::Stochasticity, 0},
    {"Catastrophe 1", "Click to edit catastrophes", E::Catastrophes, 1},
    {"Catastrophe 2", "Click to edit catastrophes", E::Catastrophes, 2},
    {"Dispersal", "Click to edit dispersal", E::Dispersal, 0},
    {"Correlation", "Click to edit correlation", E::Correlation, 0},
    {"Pop. man. actions", "Click to edit population management", E::PopulationManagement, 0},
}};

// A function counts only when the map flag is set and both of its parameters are positive.
// Otherwise the sparse matrix is scanned for a positive rate off the diagonal with both indexes
// not above Pops, so a rate at (2,2) alone, or one whose index lies beyond Pops, still gives
// "none".
std::string DispersalKindText(const TVostrel& m) {
  if (m.Map_Migr && m.Mig.a > 0 && m.Mig.b > 0) return "function";
  bool any = false;
  m.RMig.ForEachNonZero([&](std::size_t i, std::size_t j, float rate) {
    any = any || (i != j && int(i) <= m.Pops && int(j) <= m.Pops && rate > 0);
  });
  return any ? "matrix" : "none";
}

// Rows from 2 to Pops are scanned and only their entries left of the diagonal (j < i) count, so
// each pair of populations is looked at once. A magnitude of 0.00002 or less counts as zero, so
// tiny values still give "none".
std::string CorrelationKindText(const TVostrel& m) {
  if (m.Map_Corr && m.Cor.a > 0 && m.Cor.b > 0) return "function";
  bool any = false;
  for (int i = 2; i <= m.Pops; ++i)
    m.Corr.ForEachInRow(std::size_t(i), [&](std::size_t j, float c) {
      any = any || (int(j) < i && std::fabs(c) > 0.00002);
    });
  return any ? "matrix" : "none";
}

// The initial abundances line says what they come to: the individuals of all populations.
std::string InitialTotalText(const TVostrel& m) {
  // Summed in 64 bits so that many large populations cannot overflow an int; the loop stops at
  // whichever is smaller, Pops or the list's count, e.g. Pops 5 with 3 records sums 3.
  int64_t total = 0;
  for (int p = 1; p <= m.Pops && p <= m.PopList.Count(); ++p) total += m.PopList.Item(p).InitN;
  // A total of exactly 1 gives "total 1 individual"; 0 and every other total take the plural.
  return "total " + std::to_string(total) + (total == 1 ? " individual" : " individuals");
}

// Each entry below fills the row of GeneralInformationData at the same index; adding or moving a
// line means changing both and kGeneralInformationLines together.
std::array<std::string, kGeneralInformationLines> GeneralInformationValues(const TVostrel& m) {
  return {m.Title,
          m.Comment1,
          m.Comment2,
          m.Comment3,
          m.Comment4,
          std::to_string(m.MaxRep),
          m.DurationMsg(),
          m.Override ? "are ignored" : "are in effect",
          DDActingText(m),
          std::to_string(m.Stages()),
          SexStructureText(m),
          std::to_string(m.SMats),
          std::to_string(m.SDMats),
          std::to_string(m.Pops),
          InitialTotalText(m),
          m.Demog_Stoch ? "is used" : "is not used",
          m.Cat1().Name(),
          m.Cat2().Name(),
          DispersalKindText(m),
          CorrelationKindText(m),
          std::to_string(m.NPopManage())};
}

const char* ModelEditorTitle(TModelEditor editor) {
  switch (editor) {
    case E::GeneralInformation:
      return "General Information";
    case E::DensityDependence:
      return "Density Dependence";
    case E::Stages:
      return "Stages";
    case E::SexStructure:
      return "Sex Structure";
    case E::StageMatrix:
      return "Stage Matrix";
    case E::StdDevMatrix:
      return "Standard Deviation Matrix";
    case E::Populations:
      return "Populations";
    case E::InitialAbundances:
      return "Initial Abundances";
    case E::Stochasticity:
      return "Stochasticity";
    case E::Catastrophes:
      return "Catastrophes";
    case E::Dispersal:
      return "Dispersal";
    case E::Correlation:
      return "Correlation";
    case E::PopulationManagement:
      return "Population Management";
  }
  // Every enumerator has a case above, so this empty title is reached only by a value outside the
  // enumeration.
  return "";
}

}  // namespace vostrel
