// What the correlation factor will cost before it is computed, and the warning that a model's
// population order makes it expensive.
#include "engine/random/corr_factor_cost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/random/corr_factor.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

// Points on a square grid 1 unit apart.
struct GridPoints {
  std::vector<double> x, y;
};

GridPoints Grid(int side) {
  GridPoints g;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) g.x.push_back(c), g.y.push_back(r);
  return g;
}

// The correlation of the points' pairs within `reach`, in the given order of the points.
TTriPairMatrix Local(const GridPoints& g, const std::vector<int>& order, double reach) {
  const std::size_t n = order.size();
  TTriPairMatrix corr(n);
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= i; ++j) {
      const std::size_t a = std::size_t(order[i - 1]), b = std::size_t(order[j - 1]);
      const double d = std::hypot(g.x[a] - g.x[b], g.y[a] - g.y[b]);
      if (d <= reach) corr.Set(i, j, float(0.8 * std::exp(-d)) + (i == j ? 0.2f : 0.0f));
    }
  return corr;
}

std::vector<int> RowByRow(std::size_t n) {
  std::vector<int> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = int(i);
  return order;
}

std::vector<int> Shuffled(std::size_t n, unsigned seed) {
  std::vector<int> order = RowByRow(n);
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  return order;
}

TEST(CorrFactorCost, CellsAndProductsAreThoseOfTheFactorization) {
  const GridPoints g = Grid(12);
  for (const unsigned seed : {0u, 1u, 2u}) {
    const std::vector<int> order = seed == 0 ? RowByRow(144) : Shuffled(144, seed);
    const TTriPairMatrix corr = Local(g, order, 2.5);
    TCorrFactor factor;
    ASSERT_TRUE(factor.Factorize(corr, 144));
    const TCorrFactorCost cost = CorrFactorCost(corr, 144);
    EXPECT_EQ(cost.Cells, factor.Cells()) << seed;
    // The products counted the plain way: every k left of column c that both rows hold.
    double products = 0;
    for (int r = 1; r <= 144; ++r)
      for (int c = factor.First(r); c < r + 1; ++c)
        for (int k = 1; k < c; ++k) products += (k >= factor.First(r) && k >= factor.First(c)) ? 1 : 0;
    EXPECT_EQ(cost.Products, products) << seed;
  }
}

TEST(CorrFactorCost, RenumberedCostIsTheCostOfTheRenumberedMatrix) {
  const GridPoints g = Grid(10);
  const std::vector<int> order = Shuffled(100, 7), other = Shuffled(100, 8);
  // newPos takes population p (1-based, in `order`) to the place its point has in `other`.
  std::vector<int> placeInOther(100), newPos(101);
  for (int k = 0; k < 100; ++k) placeInOther[std::size_t(other[std::size_t(k)])] = k + 1;
  for (int p = 1; p <= 100; ++p) newPos[std::size_t(p)] = placeInOther[std::size_t(order[std::size_t(p - 1)])];
  const TCorrFactorCost renumbered = CorrFactorCost(Local(g, order, 1.5), 100, newPos);
  const TCorrFactorCost direct = CorrFactorCost(Local(g, other, 1.5), 100);
  EXPECT_EQ(renumbered.Cells, direct.Cells);
  EXPECT_EQ(renumbered.Products, direct.Products);
}

// 400 populations on a grid, listed row by row or shuffled, correlated with their neighbours.
std::unique_ptr<TVostrel> GridModel(bool shuffled) {
  auto model = std::make_unique<TVostrel>(test::TestCapacity(400, 2, 1, 10, 10));
  TVostrel& m = *model;
  m.Pops = 400;
  const GridPoints g = Grid(20);
  const std::vector<int> order = shuffled ? Shuffled(400, 3) : RowByRow(400);
  for (int p = 1; p <= 400; ++p) {
    const std::size_t at = std::size_t(order[std::size_t(p - 1)]);
    m.PopList.Items(p).X_coord = float(g.x[at]);
    m.PopList.Items(p).Y_coord = float(g.y[at]);
  }
  m.Cor = TriFunctionType{0.8f, 0.2f, 1.0f, 0.0f};
  Calc_Matr(m, "C");
  return model;
}

TEST(CorrelationOrderWarning, FiresForAShuffledOrderAndNotForRows) {
  // The limits scaled down to the size of the test: the shuffled order's factor takes 620 kB,
  // the rows' 230 kB, and along space it would take about as much as the rows'.
  const auto shuffled = GridModel(true), rows = GridModel(false);
  const std::string warning = CorrelationOrderWarning(*shuffled, 2e5, 1e9);
  EXPECT_NE(warning.find("in this order of the populations the correlation factor needs"), std::string::npos);
  EXPECT_NE(warning.find("--order spatial"), std::string::npos);
  EXPECT_NE(warning.find("Model > Renumber Populations"), std::string::npos);
  EXPECT_EQ(CorrelationOrderWarning(*rows, 2e4, 1e9), "");
  // Below the limits the order is not worth a word.
  EXPECT_EQ(CorrelationOrderWarning(*shuffled), "");
  // Without correlation there is no factor.
  shuffled->Cor = TriFunctionType{0.0f, 1.0f, 1.0f, 0.0f};
  Calc_Matr(*shuffled, "C");
  EXPECT_EQ(CorrelationOrderWarning(*shuffled, 1, 1e9), "");
}

}  // namespace
}  // namespace vostrel
