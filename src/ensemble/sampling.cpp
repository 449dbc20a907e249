/*
 * Produces the study designs from a seed. TStudyRandom is a splitmix64 generator whose Next and
 * Below feed every draw; LatinHypercube shuffles slice indices per parameter and jitters within
 * each slice. The maximin variant keeps the candidate hypercube whose closest pair is farthest
 * apart, and SaltelliDesign stacks two hypercubes and their column swaps. Draws are taken in a
 * fixed order, so one seed gives one design.
 */
#include "ensemble/sampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace vostrel {

uint64_t TStudyRandom::NextBits() {
  // The state advances by a fixed step and is then mixed, so a given seed always yields the same
  // sequence.
  uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits; adding 0.5 keeps the quotient strictly between 0 and 1.
double TStudyRandom::Next() { return (double(NextBits() >> 11) + 0.5) / 9007199254740992.0; }

// `n` must be positive; the result is the bits modulo n.
int TStudyRandom::Below(int n) { return int(NextBits() % uint64_t(n)); }

TDesign LatinHypercube(int samples, int parameters, TStudyRandom& random) {
  TDesign design(static_cast<std::size_t>(samples), std::vector<double>(static_cast<std::size_t>(parameters)));
  std::vector<int> slice(static_cast<std::size_t>(samples));
  for (int p = 0; p < parameters; ++p) {
    std::iota(slice.begin(), slice.end(), 0);
    // Fisher-Yates with the study's own generator (std::shuffle's order is the library's).
    for (int i = samples - 1; i > 0; --i) std::swap(slice[std::size_t(i)], slice[std::size_t(random.Below(i + 1))]);
    for (int s = 0; s < samples; ++s)
      design[std::size_t(s)][std::size_t(p)] = (slice[std::size_t(s)] + random.Next()) / samples;
  }
  return design;
}

namespace {

double SmallestDistance(const TDesign& d) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < d.size(); ++i)
    for (std::size_t j = i + 1; j < d.size(); ++j) {
      double s = 0;
      // Squared distances are enough for the comparison; fewer than two rows leave infinity.
      for (std::size_t p = 0; p < d[i].size(); ++p) s += (d[i][p] - d[j][p]) * (d[i][p] - d[j][p]);
      best = std::min(best, s);
    }
  return best;
}

// Each candidate costs samples^2 distances: fewer candidates for very large designs.
int MaximinCandidates(int samples, int wanted) {
  // Example: 1000 samples allow 4e7 / 1e6 = 40, clamped to 20 wanted; 2000 samples allow 10; never
  // fewer than one.
  return std::max(1, int(std::clamp(4e7 / (double(samples) * double(samples)), 1.0, double(wanted))));
}

}  // namespace

double MaximinPairs(int samples, int candidates) {
  return double(MaximinCandidates(samples, candidates)) * double(samples) * (double(samples) - 1) / 2;
}

TDesign MaximinLatinHypercube(int samples, int parameters, TStudyRandom& random, int candidates) {
  candidates = MaximinCandidates(samples, candidates);
  TDesign best;
  double bestDistance = -1;
  for (int c = 0; c < candidates; ++c) {
    TDesign d = LatinHypercube(samples, parameters, random);
    const double distance = SmallestDistance(d);
    // The first candidate always wins against -1; later ones must be strictly farther, so ties
    // keep the earlier one.
    if (distance > bestDistance) {
      bestDistance = distance;
      best = std::move(d);
    }
  }
  return best;
}

TSaltelliDesign SaltelliDesign(int base, int parameters, TStudyRandom& random) {
  TSaltelliDesign s;
  s.Base = base;
  s.Parameters = parameters;
  const TDesign a = LatinHypercube(base, parameters, random), b = LatinHypercube(base, parameters, random);
  s.Rows = a;
  s.Rows.insert(s.Rows.end(), b.begin(), b.end());
  // Base * (parameters + 2) rows in all, in the order that A, B and AB address.
  for (int p = 0; p < parameters; ++p)
    for (int r = 0; r < base; ++r) {
      std::vector<double> row = a[std::size_t(r)];
      row[std::size_t(p)] = b[std::size_t(r)][std::size_t(p)];
      s.Rows.push_back(std::move(row));
    }
  return s;
}

}  // namespace vostrel
