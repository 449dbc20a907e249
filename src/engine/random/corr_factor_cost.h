#pragma once
// What the correlation factor of a model will cost, known before it is computed: the factor is
// stored from each row's first correlated population to the diagonal (its envelope), so its
// size and the work to compute it follow from where the correlation matrix's cells lie. A
// numbering that gives neighbours distant numbers widens every row; the same populations
// numbered along space keep the rows narrow.

#include <cstddef>
#include <string>
#include <vector>

#include "model/tri_pair_matrix.h"

namespace vostrel {

class TVostrel;

struct TCorrFactorCost {
  std::size_t Cells = 0;  // cells of the envelope (memory: 8 bytes each)
  double Products = 0;    // multiplications to compute it
  double Bytes() const { return double(Cells) * 8.0; }
};

// The cost of the factor of rows 1..n of `corr` with the populations renumbered: population p
// becomes newPos[p] (empty: as numbered).
TCorrFactorCost CorrFactorCost(const TTriPairMatrix& corr, int n, const std::vector<int>& newPos = {});

// Multiplications per second of the factorization, for the time estimate (measured: 8000
// populations in random order, 8e10 multiplications in about 130 s on one core).
inline constexpr double kCorrFactorProductsPerSecond = 6e8;

// The warning that the population order makes the correlation factor expensive: when the
// model's correlations will be factored (correlated populations, neither none nor all full),
// the factor in this order needs at least `minBytes` or `minSeconds` to compute, and numbering
// the populations along space would need less than a quarter of it. Empty otherwise.
std::string CorrelationOrderWarning(const TVostrel& model, double minBytes = 64e6, double minSeconds = 10);

}  // namespace vostrel
