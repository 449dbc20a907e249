#include "engine/preparation/preparation.h"

#include <algorithm>
#include <cmath>
#include <cfenv>
#include <cstdio>

#include "engine/analysis/eigen_value.h"
#include "engine/preparation/preparation_run.h"
#include "engine/random/corr_factor_cost.h"
#include "model/data_cache.h"
#include "model/vostrel.h"
#include "util/debug_log.h"
#include "util/strutil.h"
#include "util/floating_point.h"

namespace vostrel {

namespace preparation_detail {

bool ParseValue(const std::string& text, double& value) {
  if (!IsInternalNumber(text)) return false;
  value = InternalStrToFloatDef(text, 0.0);
  return true;
}

bool NamesDataFile(const std::string& text) { return !IsInternalNumber(text) && !Trim(text).empty(); }

void TConvertRun::Run() {
  ResetFloatingPoint();
  if (m.State == StateType::NoData) m.State = StateType::InputD;
  CheckRiskWindow();
  if (!CheckStageMatrices()) {
    m.State = StateType::NoData;
    return;
  }
  CheckConstraints();
  if (!CheckPopulationCount()) return;
  CheckPairMatrices();
  CheckCorrelationOrder();
  ResetPopulations();
  Debug().FuncLog("checking populations");
  for (int i = 1; i <= m.Pops; ++i) ConvertPopulation(i);
  if (FKCapFileErrors >= 2)
    InputError(Format("An additional %d input errors were detected and suppressed.", {FKCapFileErrors - 1}));
  ComputeMultipliers();
  DistributeInitialAbundances();
  ClearChangeFlags();
  Debug().FuncLog("checking population management");
  CheckManagement();
  Debug().FuncLog("Checking stages");
  CheckStages();
  Reporter.Status("");
  ResetFloatingPoint();
}

void TConvertRun::CheckRiskWindow() {
  if (m.FirstTforRisk < m.MaxDur) return;
  Reporter.RunWarning(
      Format("Initial timesteps to exclude from risk calculations (%d) must be < duration (%d); resetting to %d",
             {m.FirstTforRisk, m.MaxDur, m.MaxDur - 1}));
  m.FirstTforRisk = m.MaxDur - 1;
}

// Every changed stage matrix must have a positive dominant eigenvalue.
bool TConvertRun::CheckStageMatrices() {
  if (m.Stages() == 0) return false;
  bool valid = true;
  for (int k = 1; k <= std::min(m.SMats, m.MaxMats()); ++k) {
    if (!m.MatrixChanged[std::size_t(k)]) continue;
    if (EValue(m.StMat[std::size_t(k)], m.Stages()) > 0.0f) continue;
    MultMatType& mult = m.Mult[std::size_t(k)];
    if (mult.MatName.empty()) mult.MatName = "?";
    InputError("Invalid stage matrix " + std::to_string(k) + " \"" + mult.MatName.str() + "\"", k);
    valid = false;
  }
  return valid;
}

void TConvertRun::CheckConstraints() {
  Debug().FuncLog("computing sumConstraints");
  const int n = m.Stages();
  double sum = 0.0;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) sum += m.ConstraintsMatrix.RCCells(uint32_t(r), uint32_t(c));
  const bool constraintsOff = sum == 0.0 || m.Override;
  if (m.SexStructure == SexStructureType::TwoSexes && constraintsOff) {
    m.State = StateType::NoData;
    Reporter.RunWarning("If both sexes are modeled, constraints must be used.");
  }
  // Only populations that can exist are looked at; the count is checked in the next step.
  const int pops = std::min(m.Pops, m.MaxPops());
  int densityDependent = 0;
  for (int i = 1; i <= pops; ++i) {
    const DDType dd = DD(m.PopList.Items(i));
    if (dd != DDType::Exponential && dd != DDType::ExAllee) ++densityDependent;
  }
  if (densityDependent > 0 && m.DDBasis == DDBasisType::FecWeighted && constraintsOff) {
    m.State = StateType::NoData;
    Reporter.RunWarning("If density dependence is based on fecundity-weighted abundances, constraints must be used.");
  }
  if (m.DDBasis == DDBasisType::SelectedStages && densityDependent > 0) {
    bool anyBasis = false;
    for (int s = 1; s <= n; ++s) anyBasis = anyBasis || m.StProp[std::size_t(s)].BasisForDD;
    if (!anyBasis) {
      m.State = StateType::NoData;
      Reporter.RunWarning("\"DD basis\" must be \"Yes\" for at least one stage");
    }
  }
}

bool TConvertRun::CheckPopulationCount() {
  if (m.Pops <= 0 || m.Pops > m.MaxPops()) {
    m.Pops = 0;
    Reporter.Error("Invalid population data");
    m.State = StateType::NoData;
    return false;
  }
  m.PopIndex = 1;
  return true;
}

// A dispersal rate that is negative or not a finite number, and a correlation outside -1..1,
// are refused by name: the run would otherwise drop every dispersal from the population, or
// replace the whole correlation matrix, without saying which cell was at fault.
void TConvertRun::CheckPairMatrices() {
  const auto pops = std::size_t(m.Pops);
  const auto shown = [](float v) { return std::isfinite(v) ? InternalFloatToShortStr(v) : StrWD(v, 1, 0); };
  m.RMig.ForEachNonZero([&](std::size_t to, std::size_t from, float rate) {
    if (to == from || to > pops || from > pops || (std::isfinite(rate) && rate >= 0.0f)) return;
    const std::string label = "Pop." + std::to_string(from) + ": ";
    const std::string cell = "the rate from population " + std::to_string(from) + " to population " +
                             std::to_string(to) + " is " + shown(rate);
    m.State = StateType::NoData;
    if (!std::isfinite(rate))
      Reporter.RunWarning(label + "ERROR!!: Total dispersal is more than 100% of a stage abundance: " + cell);
    else
      Reporter.RunWarning(label + "ERROR!!: Negative dispersal rate: " + cell);
  });
  for (std::size_t i = 2; i <= pops; ++i)
    m.Corr.ForEachInRow(i, [&](std::size_t j, float v) {
      if (j >= i || std::fabs(v) <= 1.0f) return;
      m.State = StateType::NoData;
      Reporter.RunWarning("Error in Correlation Matrix: the correlation of populations " + std::to_string(i) + " and " +
                          std::to_string(j) + " is " + shown(v) + "; a correlation lies between -1 and 1");
    });
}

// Said before the run, so that a user can renumber the populations instead of waiting.
void TConvertRun::CheckCorrelationOrder() {
  if (m.State == StateType::NoData) return;
  if (const std::string warning = CorrelationOrderWarning(m); !warning.empty()) Reporter.RunWarning(warning);
}

void TConvertRun::ResetPopulations() {
  Debug().FuncLog("initializing populations");
  for (int i = 1; i <= m.Pops; ++i) {
    TPopulation& p = m.PopList.Items(i);
    p.R = 0.0f;
    p.InitN = 0;
    p.KCap = p.KSD = p.R_Allee = p.KChange = p.RMigInc = 0.0f;
    p.RelFec = p.RelSur = 1.0f;
    p.KCapFileNo = p.RelFFileNo = p.RelSFileNo = 0;
  }
  m.KCapData.Clear();
  m.RelFecData.Clear();
  m.RelSurData.Clear();
  KFSerror = false;
  FKCapFileErrors = 0;
}

void TConvertRun::ClearChangeFlags() {
  for (int k = 1; k <= m.SMats; ++k) m.MatrixChanged[std::size_t(k)] = false;
  for (int i = 1; i <= m.Pops; ++i) m.VitalChange[std::size_t(i)] = false;
}

}  // namespace preparation_detail

void Convert(TVostrel& aModel, const std::string& filename, TRunReporter& reporter) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(&aModel));
  Debug().Enter(std::string("Convert($") + address + ", " + filename + ")");
  try {
    preparation_detail::TConvertRun(aModel, filename, reporter).Run();
  } catch (...) {
    Debug().Exit("Convert");
    throw;
  }
  Debug().Exit("Convert");
}

bool ReadVitalRateTrend(const std::string& modelFilename, const std::string& dataFilename,
                        TTemporalChangeData& table, bool& KFSerror) {
  return table.LoadFromFile(ModelDataPath(dataFilename, modelFilename), KFSerror);
}

}  // namespace vostrel
