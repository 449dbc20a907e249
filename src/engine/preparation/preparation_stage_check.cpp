#include "engine/preparation/preparation_stage_check.h"

#include <array>
#include <string>

#include "model/vostrel.h"

namespace vostrel {

namespace {

constexpr std::array<const char*, 3> kProblemTexts = {
    "Stage matrix elements cannot be less than zero.",
    "A survival (a stage matrix element multiplied by its constraint) cannot be greater than one.",
    "For each column of the stage matrix, the survivals (matrix elements multiplied by their constraints) must sum "
    "up to 1.0 or less."};

}  // namespace

void CheckStage(TVostrel& aModel, int sMat, TRunReporter& reporter) {
  MatrixX& m = aModel.StMat[std::size_t(sMat)];
  TCDoubleMatrix& constraints = aModel.ConstraintsMatrix;
  const int n = aModel.Stages();
  std::array<bool, 3> problem{};
  for (int c = 1; c <= n; ++c) {
    double survivals = 0.0;
    for (int r = 1; r <= n; ++r) {
      double& a = m(std::size_t(r), std::size_t(c));
      if (a < 0.0) {
        a = 0.0;
        problem[0] = true;
      }
      if (!aModel.Override) {
        const double k = constraints.RCCells(uint32_t(r), uint32_t(c));
        if (k * a > 1.0) {
          a = 1.0 / k;
          problem[1] = true;
        }
        survivals += k * a;
      }
    }
    if (!aModel.Override && survivals - 1.0 > 0.000001) {
      problem[2] = true;
      for (int r = 1; r <= n; ++r) {
        double& a = m(std::size_t(r), std::size_t(c));
        const double k = constraints.RCCells(uint32_t(r), uint32_t(c));
        if (k > 0.0 && a > 0.0) {
          const double s = k * a / survivals;
          a = (1.0 - k) * a + s;
          constraints.SetRCCells(uint32_t(r), uint32_t(c), s / a);
        }
      }
    }
  }
  for (std::size_t p = 0; p < problem.size(); ++p) {
    if (!problem[p]) continue;
    aModel.MatrixChanged[std::size_t(sMat)] = true;
    reporter.Complain("Stage matrix " + std::to_string(sMat) + ": " + kProblemTexts[p]);
  }
}

std::string StageColumnProblem(const TVostrel& aModel, int sMat, int column) {
  const MatrixX& m = aModel.StMat[std::size_t(sMat)];
  double survivals = 0.0;
  for (int r = 1; r <= aModel.Stages(); ++r) {
    const double a = m(std::size_t(r), std::size_t(column));
    if (a < 0.0) return kProblemTexts[0];
    if (aModel.Override) continue;
    const double k = aModel.ConstraintsMatrix.RCCells(uint32_t(r), uint32_t(column));
    if (k * a > 1.0) return kProblemTexts[1];
    survivals += k * a;
  }
  return survivals - 1.0 > 0.000001 ? kProblemTexts[2] : "";
}

void CheckAllStages(TVostrel& aModel, TRunReporter& reporter) {
  for (int m = 1; m <= aModel.SMats; ++m) CheckStage(aModel, m, reporter);
}

}  // namespace vostrel
