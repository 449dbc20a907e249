#include "engine/analysis/eigen_matrices.h"

#include "model/vostrel.h"

namespace vostrel {

namespace {

// The relative rate of source stage j: the file's value when a file applies, else the number.
float RateOf(const TTemporalChangeDataArray& data, uint32_t fileNo, int Tstep, int j, float rate) {
  if (fileNo >= 1 && Tstep >= 1) return data.Items(fileNo).GetTimeStageValue(uint32_t(Tstep), uint32_t(j));
  return rate;
}

}  // namespace

void MakePopMatr(const TVostrel& aModel, const MatrixX& mainMatr, MatrixX& popMatr, uint32_t fnof, uint32_t fnoS,
                 int Tstep, float relF, float relS) {
  const int n = aModel.Stages();
  const MatrixX& constraints = aModel.ConstraintsMatrix.Data();
  for (int j = 1; j <= n; ++j) {
    const double f = RateOf(aModel.RelFecData, fnof, Tstep, j, relF);
    const double s = RateOf(aModel.RelSurData, fnoS, Tstep, j, relS);
    for (int i = 1; i <= n; ++i) {
      const double a = mainMatr(std::size_t(i), std::size_t(j));
      const double c = constraints(std::size_t(i), std::size_t(j));
      popMatr(std::size_t(i), std::size_t(j)) = c * s * a + (1.0 - c) * f * a;
    }
  }
}

void MakeSDMatr(const TVostrel& aModel, const MatrixX& mainMatr, MatrixX& SDMatr, uint32_t fnoF, uint32_t fnoS,
                int Tstep, float relVF, float relVS) {
  const int n = aModel.Stages();
  const MatrixX& constraints = aModel.ConstraintsMatrix.Data();
  for (int j = 1; j <= n; ++j) {
    const double vf = RateOf(aModel.RelVarData, fnoF, Tstep, j, relVF);
    const double vs = RateOf(aModel.RelVarData, fnoS, Tstep, j, relVS);
    for (int i = 1; i <= n; ++i) {
      const double c = constraints(std::size_t(i), std::size_t(j));
      SDMatr(std::size_t(i), std::size_t(j)) = mainMatr(std::size_t(i), std::size_t(j)) * (c >= 0.5 ? vs : vf);
    }
  }
}

}  // namespace vostrel
