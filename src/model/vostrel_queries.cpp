// Queries of the model record that read across its parts.

#include <cmath>
#include <set>

#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

DDType TVostrel::AllPopsDensityDependence() {
  if (!FPopSpecificDD) return FDDforAllPop;
  if (Pops < 1) return DDType::ddNull;
  DDType shared = PopList.Items(1).DensDep;
  for (int i = 2; i <= Pops; ++i)
    if (PopList.Items(i).DensDep != shared) return DDType::ddNull;
  return shared;
}

int TVostrel::CatastrophesUsed() {
  return (Cat1().IsUsed(PopList, 1) ? 1 : 0) + (Cat2().IsUsed(PopList, 2) ? 1 : 0);
}

TInitialAbundancesState TVostrel::InitialAbundancesState() const {
  bool anyZero = false, allZero = true;
  for (int p = 1; p <= Pops; ++p)
    for (int s = 1; s <= FStages; ++s) {
      bool zero = StInit(std::size_t(p), std::size_t(s)) == 0.0;
      anyZero = anyZero || zero;
      allZero = allZero && zero;
    }
  if (!anyZero) return TInitialAbundancesState::itNoZeroes;
  return allZero ? TInitialAbundancesState::itAllZeroes : TInitialAbundancesState::itSomeZeroes;
}

bool TVostrel::DispersalRatesAllZeroes() const {
  for (int i = 1; i <= Pops; ++i)
    for (int j = 1; j <= Pops; ++j)
      if (std::fabs(RMig(std::size_t(i), std::size_t(j))) > 1e-6) return false;
  return true;
}

double TVostrel::TotalImmigrants(int pop) const {
  double sum = 0.0;
  int last = std::min(PopList.Count(), MaxPops());
  for (int j = 1; j <= last; ++j) sum += RMig(std::size_t(pop), std::size_t(j));
  return sum;
}

double TVostrel::SumOfUsedStdDevMatrixValues() {
  std::set<int> used;
  for (int p = 1; p <= Pops; ++p) used.insert(PopList.Items(p).SDMatrix);
  double sum = 0.0;
  for (int k : used) {
    if (k < 1 || k > MaxMats()) continue;
    const MatrixX& m = SDevMat[std::size_t(k)];
    for (int i = 1; i <= FStages; ++i)
      for (int j = 1; j <= FStages; ++j) sum += m(std::size_t(i), std::size_t(j));
  }
  return sum;
}

void TVostrel::InputError(const std::string& msg, TRunReporter& reporter) {
  State = StateType::NoData;
  reporter.RunWarning(Format("Invalid input: %s", {msg}));
}

void TVostrel::InputError(const std::string& msg, int errorCode, TRunReporter& reporter) {
  State = StateType::NoData;
  reporter.RunWarning(Format("Invalid input: %s (%d)", {msg, errorCode}));
}

std::vector<std::string> TVostrel::GetStageNames() const {
  std::vector<std::string> names;
  for (int s = 1; s <= FStages; ++s) names.push_back(StProp[std::size_t(s)].StName);
  return names;
}

std::vector<std::string> TVostrel::GetStageMatrixNames() const {
  std::vector<std::string> names;
  for (int k = 1; k <= SMats; ++k) names.push_back(Mult.at(std::size_t(k)).MatName);
  return names;
}

std::vector<std::string> TVostrel::GetStdDevMatrixNames() const {
  std::vector<std::string> names;
  for (int k = 1; k <= SDMats; ++k) names.push_back(SDMult.at(std::size_t(k)).SDMName);
  return names;
}

}  // namespace vostrel
