#pragma once
// The logic of the dialogs that edit settings of the model record as a whole: density
// dependence, sex structure, and stochasticity with its advanced settings. Each is a plain
// copy of the fields it edits, loaded from the model, with the range checks of its numbers;
// Apply writes the copy back, sets the change flags and tells whether anything changed.

#include <string>

#include "editing/field_check.h"
#include "model/rg_types.h"

namespace vostrel {

class TVostrel;

struct TDensityDependenceEdit {
  bool PopSpecificDD = true;
  DDType DDforAllPop = DDType::Exponential;
  DDactionType DDacting = DDactionType::Both;
  std::string UserDllFilename;
  DDBasisType DDBasis = DDBasisType::AllStages;

  static TDensityDependenceEdit Load(const TVostrel& model);
  // A changed type marks every population's vital rates changed; any change sets InputChanged.
  bool Apply(TVostrel& model) const;
};
// The type names in the order of DDType (without ddNull), the others in enumeration order.
extern const char* const kDensityDependenceTypeNames[9];
extern const char* const kDensityDependenceActingNames[3];
extern const char* const kDensityDependenceBasisNames[3];

struct TSexStructureEdit {
  SexStructureType SexStructure = SexStructureType::OnlyFemale;
  uint32_t FemaleStages = 1;
  MatingSystemType MatingSystem = MatingSystemType::Monogamous;
  float FemalesPerMale = 2.0f, MalesPerFemale = 2.0f;  // negative: unlimited

  static TSexStructureEdit Load(const TVostrel& model);
  // Any change sets InputChanged and marks every stage matrix changed.
  bool Apply(TVostrel& model) const;
};
// Female stages of a two-sex model: 1 to Stages - 1, whole.
std::string CheckFemaleStages(TTypedNumber value, int stages);
// Mates: "unlimited" (or a negative number) gives -1; else 0 to 99999.
std::string CheckMates(const std::string& text);
float MatesValue(const std::string& text);
std::string MatesText(float value);

struct TStochasticityEdit {
  bool Demog_Stoch = true;
  DistType Distrib = DistType::LogNorm;
  CorrWithinKind CorrWithin = CorrWithinKind::FSK;
  WhenBelowKind WhenBelow = WhenBelowKind::Count;
  double DispCV = 0.0;
  double ExtinctThr = 0.0, ExplodeThr = 0.0;
  double CVerror = 0.0;
  TCatastropheCorrelation CatastropheCorrelation = TCatastropheCorrelation::ccZero;
  int32_t FirstTforRisk = 0;
  bool PoolVar = false, NegSurvCorr = false;  // the advanced settings: at most one is set

  static TStochasticityEdit Load(const TVostrel& model);
  // Any change sets InputChanged.
  bool Apply(TVostrel& model) const;
};
enum class TStochasticityNumber { DispCV, ExtinctThr, ExplodeThr, CVerror, FirstTforRisk };
// "This value must be between 0 and MAX" with the number's limit (FirstTforRisk whole).
std::string CheckStochasticityNumber(TStochasticityNumber which, TTypedNumber value);
extern const char* const kCatastropheCorrelationNames[3];

}  // namespace vostrel
