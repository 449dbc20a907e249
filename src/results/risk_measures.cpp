/*
 * Risk measures read from the stored results of a run. Quantile and ksD95 work on sorted
 * per-replication lists and on replication counts. The initial-total helpers sum the starting
 * abundance of the populations flagged Sum, less their excluded stages. RiskOfPercentDecline
 * compares the sorted final totals (PopTermina) with a fraction of the initial total, and it also
 * backs the model record's method of the same name.
 */
#include "results/risk_measures.h"

#include <cmath>

#include "model/vostrel.h"

namespace vostrel {

double Quantile(const ArrayPtrR& sorted, int n, double p) {
  if (p < 0 || p > 1 || n <= 0) return -1;
  // This is a position on the 1-based list: n = 5 and p = 0.5 give d = 3, which returns sorted[3];
  // n = 4 and p = 0.25 give d = 1.75, which returns sorted[1] plus 0.75 of the step to sorted[2].
  const double d = p * (n - 1) + 1;
  const int i = int(d);
  // Only p = 1 reaches d = n; returning the last element here keeps sorted[n + 1] from being read.
  if (i >= n) return sorted[std::size_t(n)];
  const double lower = sorted[std::size_t(i)];
  return lower + (double(sorted[std::size_t(i) + 1]) - lower) * (d - i);
}

double ksD95(int R) {
  static constexpr double kLilliefors[] = {0.381, 0.337, 0.319, 0.300, 0.285, 0.271, 0.258, 0.249, 0.242,
                                           0.234, 0.227, 0.220, 0.213, 0.206, 0.200, 0.195, 0.190};
  if (R < 4) return 0;
  // The table is read at entry R - 4: R = 4 reads 0.381 and R = 20 reads 0.190. From R = 21 the
  // formula gives 0.886 / sqrt(21), about 0.193.
  if (R <= 20) return kLilliefors[R - 4];
  return 0.886 / std::sqrt(double(R));
}

double InitialCounted(TVostrel& model, int pop) {
  double n = model.PopList.Items(pop).InitN;
  for (int i = 1; i <= model.Stages(); ++i)
    if (model.StProp[std::size_t(i)].Exclude) n -= model.StInit(std::size_t(pop), std::size_t(i));
  return n;
}

double InitialTotalCounted(TVostrel& model) {
  double total = 0;
  for (int m = 1; m <= model.Pops; ++m)
    if (model.PopList.Items(m).Sum) total += InitialCounted(model, m);
  return total;
}

int PopulationsInTotal(TVostrel& model) {
  int used = 0;
  for (int m = 1; m <= model.Pops; ++m)
    if (model.PopList.Items(m).Sum) ++used;
  return used;
}

double RiskOfPercentDecline(TVostrel& model, double percent) {
  // A NaN percent fails the range test too and also gives -1.
  if (model.State != StateType::SimResult || !(percent >= 0 && percent <= 100)) return -1;
  const int R = model.Replication;
  if (R < 1) return -1;
  double n0 = 0;
  for (int m = 1; m <= model.Pops; ++m) {
    TPopulation& pop = model.PopList.Items(m);
    if (pop.Sum) n0 += pop.InitAbundValue();
  }
  // This is the threshold: an initial total of 200 and 25 percent give c = 150, and the result is
  // the share of replications ending at or below 150.
  const double c = n0 * (100 - percent) / 100;
  const ArrayPtrR& terminal = model.PopTermina;
  // PopTermina is read as ascending, so its first and last entries settle the all-above and
  // all-below cases without counting.
  if (terminal[1] > c) return 0;
  if (terminal[std::size_t(R)] <= c) return 1;
  int atMost = 0;
  for (int r = 1; r <= R; ++r)
    if (terminal[std::size_t(r)] <= c) ++atMost;
  return double(atMost) / R;
}

// The model record's form of the same query. It is defined here, beside the measure it
// forwards to, so that the model layer does not depend on the results layer.
double TVostrel::RiskOfPercentDecline(double percent) { return vostrel::RiskOfPercentDecline(*this, percent); }

}  // namespace vostrel
