#pragma once
// The designs of a study: which shares (0 < u < 1) of each parameter's distribution each sample
// takes. A Latin hypercube puts exactly one sample in each of n equal slices of every
// parameter; the maximin variant keeps, of several hypercubes, the one whose closest two samples
// lie farthest apart. A Saltelli design (for Sobol indices) is two independent designs A and B of
// `base` rows and, for each parameter i, A with column i taken from B; its rows run A, B, AB_1,
// ..., AB_k. Every design follows from the study seed alone, the same on every platform.

#include <cstdint>
#include <vector>

namespace vostrel {

// Uniform numbers in (0, 1) from a 64-bit seed (splitmix64, 53-bit fractions): a sequence and a
// conversion that no library or platform changes.
class TStudyRandom {
 public:
  explicit TStudyRandom(uint64_t seed) : FState(seed) {}
  uint64_t NextBits();
  double Next();               // in (0, 1), never 0 or 1
  int Below(int n);            // 0 .. n-1

 private:
  uint64_t FState;
};

using TDesign = std::vector<std::vector<double>>;  // rows: samples; columns: parameters

TDesign LatinHypercube(int samples, int parameters, TStudyRandom& random);
TDesign MaximinLatinHypercube(int samples, int parameters, TStudyRandom& random, int candidates = 20);
// The pairs of samples whose distance the maximin design works out: every pair of each
// candidate, so it grows with the square of the samples.
double MaximinPairs(int samples, int candidates = 20);

struct TSaltelliDesign {
  int Base = 0, Parameters = 0;
  TDesign Rows;  // A (Base rows), B, then AB_1 .. AB_k
  // Where the blocks start in Rows.
  int A(int row) const { return row; }
  int B(int row) const { return Base + row; }
  int AB(int parameter, int row) const { return Base * (2 + parameter) + row; }
};

// A and B are independent Latin hypercubes (stratified, which lowers the estimators' variance).
TSaltelliDesign SaltelliDesign(int base, int parameters, TStudyRandom& random);

}  // namespace vostrel
