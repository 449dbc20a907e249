#pragma once
// Internal to model preparation: the state of one Convert call and its steps, each in the
// source file of its subject (populations, derived values, management actions, stages).

#include <string>

#include "model/vostrel.h"
#include "util/run_reporter.h"

namespace vostrel::preparation_detail {

// Groups of density-dependence types that decide which population values are checked.
inline bool IsGrowthRateType(DDType dd) {
  return dd == DDType::Logistic || dd == DDType::Bevholt || dd == DDType::LogAllee || dd == DDType::BHAllee;
}
inline bool IsKType(DDType dd) {
  return IsGrowthRateType(dd) || dd == DDType::Ceiling || dd == DDType::CeAllee;
}
inline bool IsKTrendType(DDType dd) { return IsKType(dd) || dd == DDType::UserDefined; }
inline bool IsAlleeType(DDType dd) {
  return dd == DDType::ExAllee || dd == DDType::LogAllee || dd == DDType::BHAllee || dd == DDType::CeAllee;
}
// Types that take a relative vital rate from the file its text names (the growth-rate types
// use 1 instead, ddNull neither).
inline bool ReadsVitalRateFile(DDType dd) {
  return dd == DDType::Exponential || dd == DDType::Ceiling || dd == DDType::ExAllee || dd == DDType::CeAllee ||
         dd == DDType::UserDefined;
}

// The largest magnitude a population value may have.
inline constexpr double kMaxValue = 2147483647.0;

// Parses a model text in the internal number format; false when it is not entirely a number.
bool ParseValue(const std::string& text, double& value);
// A text that is neither a number nor blank: the name of a data file.
bool NamesDataFile(const std::string& text);

class TConvertRun {
 public:
  TConvertRun(TVostrel& model, const std::string& filename, TRunReporter& reporter)
      : m(model), Reporter(reporter), FFilename(filename) {}
  void Run();

 private:
  // The population's density-dependence type.
  DDType DD(const TPopulation& p) const { return m.LocalDensityDependence(p.DensDep); }
  // The model's input error, reported to the run's reporter.
  void InputError(const std::string& msg) { m.InputError(msg, Reporter); }
  void InputError(const std::string& msg, int errorCode) { m.InputError(msg, errorCode, Reporter); }
  void InputError(const std::string& msg, int errorCode, const std::string& why) {
    m.InputError(msg, errorCode, why, Reporter);
  }

  // preparation.cpp
  void CheckRiskWindow();
  bool CheckStageMatrices();
  void CheckConstraints();
  bool CheckPopulationCount();
  void CheckPairMatrices();
  void CheckCorrelationOrder();
  void ResetPopulations();
  void ClearChangeFlags();

  // preparation_population.cpp
  void ConvertPopulation(int i);
  void ConvertKChange(int i, TPopulation& p);
  void LoadKCapFile(TPopulation& p);
  struct TRateTexts;
  void ConvertRelativeRate(int i, TPopulation& p, const TRateTexts& t);
  void ConvertVariability(int i, TPopulation& p, const TRateTexts& t);
  // The number checks shared by relative rates and variabilities; true when the text names a
  // file the population's density-dependence type reads.
  bool RateNamesFile(int i, TPopulation& p, const std::string& text, float& rate, const TRateTexts& t);
  void PrepareCatastrophes(int i, TPopulation& p);
  void RepairPopulation(TPopulation& p);

  // preparation_distribution.cpp
  void ComputeMultipliers();
  void DistributeInitialAbundances();
  void DistributeStable(int j);

  // preparation_popman.cpp
  void CheckManagement();
  void CheckPopulationNames();

  // preparation_stages.cpp
  void CheckStages();

  TVostrel& m;
  TRunReporter& Reporter;
  std::string FFilename;
  bool KFSerror = false;        // a value of a data file had to be corrected
  int FKCapFileErrors = 0;      // carrying-capacity files that failed to read
  bool FEqualWarningGiven = false;
};

}  // namespace vostrel::preparation_detail
