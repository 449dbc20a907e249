// The neighbours a catastrophe spreads to by vector: found through the populations sorted along
// x, they must be exactly the pairs within Dmax on every side (at Dmax itself included), each
// row in ascending order, with the probability a exp(-d^c / b) capped at 1, computed here pair
// by pair over all pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/run/spatial_pairs.h"
#include "engine_events/events_fixture.h"

namespace vostrel {
namespace {

using test::EventsFixture;

class VectorNeighbours : public EventsFixture {};

TEST_F(VectorNeighbours, EveryPopulationWithinDmaxOnEverySideAndNoOther) {
  // A population amid others at exactly Dmax = 5 (whole-number coordinates: every distance is
  // exact): right, above, left, below and on the diagonals by the triangle 3-4-5, those on the
  // right numbered before it and those on the left after it; two lie just beyond.
  const std::pair<float, float> places[] = {{5, 0},  {0, 5},   {3, 4},  {4, -3}, {0, 0}, {-5, 0},
                                            {0, -5}, {-3, -4}, {-4, 3}, {6, 0},  {0, -6}};
  constexpr int n = sizeof places / sizeof places[0];
  BuildStochastic(n, 1);
  for (int m = 1; m <= n; ++m) {
    Pop(m).X_coord = places[m - 1].first + 50.0f;
    Pop(m).Y_coord = places[m - 1].second - 20.0f;
  }
  // A spread that never reaches 1, and one capped at 1 nearby.
  for (const TriFunctionType f : {TriFunctionType{0.4f, 10.0f, 1.0f, 5.0f}, TriFunctionType{3.0f, 2.0f, 1.0f, 5.0f}}) {
    SCOPED_TRACE(testing::Message() << "a = " << f.a << ", b = " << f.b);
    const TPairRows<double> rows = vostrel::VectorNeighbours(model, n, f);
    ASSERT_FALSE(rows.Dense());
    for (int m = 1; m <= n; ++m) {
      std::vector<std::pair<int, double>> expected, found;
      for (int i = 1; i <= n; ++i) {
        const double d = std::hypot(double(places[i - 1].first) - places[m - 1].first,
                                    double(places[i - 1].second) - places[m - 1].second);
        if (i != m && d <= 5.0) expected.emplace_back(i, std::min(1.0, double(f.a) * std::exp(-d / double(f.b))));
      }
      for (auto* p = rows.begin(m); p != rows.end(m); ++p) found.emplace_back(p->other, p->value);
      ASSERT_EQ(found.size(), expected.size()) << "population " << m;
      for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].first, expected[k].first) << "population " << m << ", neighbour " << k + 1;
        EXPECT_NEAR(found[k].second, expected[k].second, 1e-12) << "population " << m << " and " << found[k].first;
      }
    }
  }
}

}  // namespace
}  // namespace vostrel
