#include "engine/analysis/eigen_multiplier.h"

#include <cmath>

#include "engine/analysis/eigen_value.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr int kMaxDoublings = 30;
constexpr int kMaxBisections = 400;

// The part of an element that density dependence scales, for constraints cell c.
double ScaledPart(DDactionType acting, double c) {
  switch (acting) {
    case DDactionType::Both: return 1.0;
    case DDactionType::Fec: return 1.0 - c;
    case DDactionType::Surv: return c;
    case DDactionType::NullAct: break;
  }
  return 0.0;
}

// Scales matr by factor x and evaluates the result, for one search.
class TScaledMatrix {
 public:
  TScaledMatrix(const TVostrel& model, const MatrixX& matr, int n)
      : FMatr(matr), FConstraints(model.ConstraintsMatrix.Data()), FActing(model.DDacting),
        FOverride(model.Override), FN(n) {}

  // Sum over the elements of the scalable part.
  double ScalablePart() const {
    double sum = 0.0;
    for (int i = 1; i <= FN; ++i)
      for (int j = 1; j <= FN; ++j) sum += At(i, j) * ScaledPart(FActing, Cell(i, j));
    return sum;
  }

  float LambdaAt(double x) const {
    TEigenMatrix work;
    MultLocalMatr(x, work);
    return EValueInPlace(work, FN);
  }

 private:
  double At(int i, int j) const { return FMatr(std::size_t(i), std::size_t(j)); }
  double Cell(int i, int j) const { return FConstraints(std::size_t(i), std::size_t(j)); }

  // The matrix with its scalable part multiplied by x; unless constraints are ignored, no
  // survival above 1 and no column of survivals summing to more than 1.
  void MultLocalMatr(double x, TEigenMatrix& out) const {
    for (int j = 1; j <= FN; ++j) {
      double survivals = 0.0;
      for (int i = 1; i <= FN; ++i) {
        const double a = At(i, j);
        double e = 0.0;
        if (a > 0.0) {
          const double w = ScaledPart(FActing, Cell(i, j));
          e = x * w * a + (1.0 - w) * a;
          if (!FOverride) {
            const double c = Cell(i, j);
            if (c * e > 1.0) e = 1.0 / c;
            survivals += c * e;
          }
        }
        out[i][j] = e;
      }
      if (!FOverride && survivals > 1.0) {
        for (int i = 1; i <= FN; ++i) {
          const double c = Cell(i, j);
          const double e = out[i][j];
          if (c > 0.0 && e > 0.0) out[i][j] = (1.0 - c) * e + c * e / survivals;
        }
      }
    }
  }

  const MatrixX& FMatr;
  const MatrixX& FConstraints;
  DDactionType FActing;
  bool FOverride;
  int FN;
};

}  // namespace

double Multiplier(const TVostrel& aModel, const MatrixX& matr, bool highprecision, int n, double lambda) {
  if (n > MaxEigenOrder || n > aModel.Stages())
    throw EAssertionFailed(Format("Multiplier: order %d exceeds the stages (%d)", {n, aModel.Stages()}));
  const double eps = highprecision ? 1e-6 : 0.001;
  const TScaledMatrix scaled(aModel, matr, n);
  if (std::fabs(scaled.ScalablePart()) <= eps) return -1.0;

  double x = 1.0;
  double lambda1 = 0.0;
  for (int doublings = 0; lambda1 < lambda && doublings < kMaxDoublings; ++doublings) {
    x *= 2.0;
    lambda1 = scaled.LambdaAt(x);
  }
  if (lambda1 < lambda) return -1.0;
  if (std::fabs(lambda1 - lambda) <= eps) return x;

  double lo = x / 2.0 - 1.0, hi = x, m = x;
  for (int k = 0; k < kMaxBisections && std::fabs(lambda1 - lambda) > eps; ++k) {
    m = (lo + hi) / 2.0;
    lambda1 = scaled.LambdaAt(m);
    if (lambda1 > lambda) hi = m;
    else lo = m;
  }
  return m;
}

}  // namespace vostrel
