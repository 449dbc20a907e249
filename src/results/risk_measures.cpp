#include "results/risk_measures.h"

#include <cmath>

#include "model/vostrel.h"

namespace vostrel {

double Quantile(const ArrayPtrR& sorted, int n, double p) {
  if (p < 0 || p > 1 || n <= 0) return -1;
  const double d = p * (n - 1) + 1;
  const int i = int(d);
  if (i >= n) return sorted[std::size_t(n)];
  const double lower = sorted[std::size_t(i)];
  return lower + (double(sorted[std::size_t(i) + 1]) - lower) * (d - i);
}

double ksD95(int R) {
  static constexpr double kLilliefors[] = {0.381, 0.337, 0.319, 0.300, 0.285, 0.271, 0.258, 0.249, 0.242,
                                           0.234, 0.227, 0.220, 0.213, 0.206, 0.200, 0.195, 0.190};
  if (R < 4) return 0;
  if (R <= 20) return kLilliefors[R - 4];
  return 0.886 / std::sqrt(double(R));
}

double InitialCounted(const TVostrel& model, int pop) {
  double n = model.PopList.Item(pop).InitN;
  for (int i = 1; i <= model.Stages(); ++i)
    if (model.StProp[std::size_t(i)].Exclude) n -= model.StInit(std::size_t(pop), std::size_t(i));
  return n;
}

double InitialTotalCounted(const TVostrel& model) {
  double total = 0;
  for (int m = 1; m <= model.Pops; ++m)
    if (model.PopList.Item(m).Sum) total += InitialCounted(model, m);
  return total;
}

int PopulationsInTotal(const TVostrel& model) {
  int used = 0;
  for (int m = 1; m <= model.Pops; ++m)
    if (model.PopList.Item(m).Sum) ++used;
  return used;
}

}  // namespace vostrel
