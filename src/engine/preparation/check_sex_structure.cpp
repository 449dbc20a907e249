#include "engine/preparation/check_sex_structure.h"

#include <algorithm>
#include <string>

#include "model/vostrel.h"
#include "util/run_reporter.h"

namespace vostrel {

namespace {

// Fecundity of stage j in stage matrix s: the fecundity parts of its column.
double TotalFecundity(const TVostrel& model, int s, int j) {
  const MatrixX& A = model.StMat[std::size_t(s)];
  double sum = 0.0;
  for (int i = 1; i <= model.Stages(); ++i) sum += (1.0 - model.ConstraintsMatrix.Row(uint32_t(i))[j]) * A[i][j];
  return sum;
}

std::string InMatrix(const TVostrel& model, int s) {
  return " in stage matrix \"" + model.Mult[std::size_t(s)].MatName.str() + "\"";
}

}  // namespace

void CheckSexStructure(const TVostrel& model, TRunReporter& reporter) {
  if (model.SexStructure != SexStructureType::TwoSexes) return;
  const int St = model.Stages();
  const int females = std::min(int(model.FemaleStages), St);
  const bool femalesBreed = model.MatingSystem != MatingSystemType::Polyandrous;
  auto isFemale = [&](int j) { return j <= females; };
  auto breeding = [&](int j) { return model.StProp[std::size_t(j)].Breeding; };
  auto stageName = [&](int j) { return model.StProp[std::size_t(j)].StName.str(); };

  for (int s = 1; s <= model.SMats; ++s)
    for (int j = 1; j <= St; ++j)
      if (isFemale(j) == femalesBreed && breeding(j) > 0 && TotalFecundity(model, s, j) <= 0)
        reporter.RunWarning("Proportion reproductive > 0, but total fecundity = 0 for " + stageName(j) +
                            InMatrix(model, s));

  for (int s = 1; s <= model.SMats; ++s)
    for (int j = 1; j <= St; ++j)
      if (breeding(j) <= 0 && TotalFecundity(model, s, j) > 0)
        reporter.RunWarning("Proportion reproductive=0, but total fecundity>0 for " + stageName(j) +
                            InMatrix(model, s));

  double femaleBreeding = 0, maleBreeding = 0;
  for (int j = 1; j <= St; ++j) (isFemale(j) ? femaleBreeding : maleBreeding) += breeding(j);
  if (femaleBreeding <= 0) reporter.RunWarning("No female stages with proportion reproductive>0");
  if (maleBreeding <= 0) reporter.RunWarning("No male stages with proportion reproductive>0");

  // Recruitment into a sex needs a fecundity share (a constraints cell below 1) in its rows.
  bool femaleRecruitment = false, maleRecruitment = false;
  for (int i = 1; i <= St; ++i)
    for (int j = 1; j <= St; ++j)
      if (model.ConstraintsMatrix.Row(uint32_t(i))[j] < 1) (isFemale(i) ? femaleRecruitment : maleRecruitment) = true;
  if (!femaleRecruitment) reporter.RunWarning("No recruitment to female stages");
  if (!maleRecruitment) reporter.RunWarning("No recruitment to male stages");

  for (int s = 1; s <= model.SMats; ++s) {
    double F = 0, M = 0;
    for (int j = 1; j <= St; ++j) (isFemale(j) ? F : M) += TotalFecundity(model, s, j);
    if (femalesBreed) {
      if (F <= 0) reporter.RunWarning("Fecundity of females=0" + InMatrix(model, s));
      if (M > 0) reporter.RunWarning("Fecundity of males>0" + InMatrix(model, s));
    } else {
      if (M <= 0) reporter.RunWarning("Fecundity of males=0" + InMatrix(model, s));
      if (F > 0) reporter.RunWarning("Fecundity of females>0" + InMatrix(model, s));
    }
  }
}

}  // namespace vostrel
