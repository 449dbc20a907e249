// Queries of the model record that read across its parts.

#include <cmath>
#include <set>

#include "model/vostrel.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// A population up to Pops that the list has not created yet is created with the defaults of
// a new population (TPopulation::Initialize) on first access; the const queries count it so.
DDType DensDepOf(const TVostrel& model, int i) {
  // A population index past the list's count is read as exponential density dependence, which is
  // what a newly created population gets.
  return i <= model.PopList.Count() ? model.PopList.Item(i).DensDep : DDType::Exponential;
}
// Likewise a population the list has not created yet counts as using st.dev. matrix 1.
int SDMatrixOf(const TVostrel& model, int i) { return i <= model.PopList.Count() ? model.PopList.Item(i).SDMatrix : 1; }

}  // namespace

DDType TVostrel::AllPopsDensityDependence() const {
  if (!FPopSpecificDD) return FDDforAllPop;
  // With no populations in use there is no shared type, so ddNull.
  if (Pops < 1) return DDType::ddNull;
  DDType shared = DensDepOf(*this, 1);
  // Each population is compared with population 1; for example types E, E, C give ddNull as soon
  // as population 3 is reached.
  for (int i = 2; i <= Pops; ++i)
    if (DensDepOf(*this, i) != shared) return DDType::ddNull;
  return shared;
}

int TVostrel::CatastrophesUsed() const {
  // Each catastrophe is asked with its own index, so the result is 0, 1 or 2.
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
  // When Pops or Stages is 0 the loops never run and anyZero stays false, so an empty model
  // reports no zeroes.
  if (!anyZero) return TInitialAbundancesState::itNoZeroes;
  return allZero ? TInitialAbundancesState::itAllZeroes : TInitialAbundancesState::itSomeZeroes;
}

bool TVostrel::DispersalRatesAllZeroes() const {
  bool allZero = true;
  RMig.ForEachNonZero([&](std::size_t i, std::size_t j, float rate) {
    // Cells outside the populations in use are ignored, and a rate within 1e-6 of zero counts as
    // zero.
    if (int(i) <= Pops && int(j) <= Pops && std::fabs(rate) > 1e-6) allZero = false;
  });
  return allZero;
}

double TVostrel::TotalImmigrants(int pop) const {
  double sum = 0.0;
  // Row pop holds the rates into pop from each source j; only sources the list has created and the
  // capacity allows are added.
  int last = std::min(PopList.Count(), MaxPops());
  RMig.ForEachInRow(std::size_t(pop), [&](std::size_t j, float rate) {
    if (int(j) <= last) sum += rate;
  });
  return sum;
}

double TVostrel::SumOfUsedStdDevMatrixValues() const {
  std::set<int> used;
  // The set keeps each matrix index once, so a matrix shared by several populations is summed only
  // once.
  for (int p = 1; p <= Pops; ++p) used.insert(SDMatrixOf(*this, p));
  double sum = 0.0;
  for (int k : used) {
    // A population's matrix index outside 1..MaxMats is skipped rather than read.
    if (k < 1 || k > MaxMats()) continue;
    const MatrixX& m = SDevMat[std::size_t(k)];
    for (int i = 1; i <= FStages; ++i)
      for (int j = 1; j <= FStages; ++j) sum += m(std::size_t(i), std::size_t(j));
  }
  return sum;
}

void TVostrel::InputError(const std::string& msg, TRunReporter& reporter) {
  State = StateType::NoData;
  // The three overloads differ only in the suffix, e.g. "Invalid input: X (12): why" for the last
  // one.
  reporter.RunWarning(Format("Invalid input: %s", {msg}));
}

void TVostrel::InputError(const std::string& msg, int errorCode, TRunReporter& reporter) {
  State = StateType::NoData;
  reporter.RunWarning(Format("Invalid input: %s (%d)", {msg, errorCode}));
}

void TVostrel::InputError(const std::string& msg, int errorCode, const std::string& why, TRunReporter& reporter) {
  State = StateType::NoData;
  reporter.RunWarning(Format("Invalid input: %s (%d): %s", {msg, errorCode, why}));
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

double TVostrel::RiskOfPercentDecline(double percent) const {
  // The negated test also rejects a NaN percent.
  if (State != StateType::SimResult || !(percent >= 0 && percent <= 100)) return -1;
  const int R = Replication;
  // No recorded replications means no results to count.
  if (R < 1) return -1;
  double n0 = 0;
  for (int m = 1; m <= Pops; ++m) {
    const TPopulation& pop = PopList.Item(m);
    // Only populations flagged Sum add to the initial total.
    if (pop.Sum) n0 += pop.InitAbundValue();
  }
  // For example n0 = 200 and percent = 25 give c = 200 * 75 / 100 = 150.
  const double c = n0 * (100 - percent) / 100;
  // The first and the R-th final totals are checked before counting: a first total above c returns
  // 0, an R-th total at most c returns 1.
  if (PopTermina[1] > c) return 0;
  if (PopTermina[std::size_t(R)] <= c) return 1;
  int atMost = 0;
  for (int r = 1; r <= R; ++r)
    if (PopTermina[std::size_t(r)] <= c) ++atMost;
  // For example, 4 of 10 replications ending at or below c give 0.4.
  return double(atMost) / R;
}

}  // namespace vostrel
