/*
 * Builds the warnings a run reports through TRunReporter. The input checks cover excluded stages,
 * unset constraints and fractional initial abundances. The end-of-run report gives truncation
 * shares, the survival diagnostic and the user library's error. Truncation shares divide the
 * merged counters by opportunity counts derived from stages, populations, replications, duration
 * and TRunCounts.
 */
#include "engine/accumulation/run_diagnostics.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/eigen_multiplier.h"
#include "engine/analysis/eigen_value.h"
#include "engine/accumulation/gathered_diagnostics.h"
#include "engine/run/simulation.h"
#include "engine/run/user_density_dependence.h"
#include "model/vostrel.h"
#include "util/run_reporter.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Run warnings are shown to the user: numbers in them take the regional decimal separator,
// like the consistency warning of density dependence. `format` formats one number.
std::string RegionalNumber(const char* format, double value) {
  std::string text = Format(format, {value});
  // Every '.' in the formatted text is replaced; for example, "12.5" becomes "12,5" when the
  // separator is a comma.
  std::replace(text.begin(), text.end(), '.', Regional().DecimalSeparator);
  return text;
}

}  // namespace

void ReportExcludedStages(const TVostrel& model, TRunReporter& reporter) {
  int j = 0, last = 0;
  for (int i = 1; i <= model.Stages(); ++i)
    if (model.StProp[i].Exclude) {
      ++j;
      last = i;
    }
  // A single excluded stage is named, falling back to "Stage n" when it has no name. A model with
  // exactly one stage that is excluded takes this branch, not the "ALL" one.
  if (j == 1) {
    std::string name = model.StProp[last].StName.str();
    if (name.empty()) name = "Stage " + std::to_string(last);
    reporter.RunWarning("Excluding " + name + " from population totals");
  } else if (j > 1 && j == model.Stages()) {
    reporter.RunWarning("Excluding ALL stages from population totals");
  } else if (j >= 2) {
    reporter.RunWarning("Excluding " + std::to_string(j) + " stages from population totals");
  }
}

// Counts, over all populations, the cells of the population matrix that are positive and whose
// constraint is 1 within 1e-6.
int32_t CountDensityDependenceTruncationOpportunities(const TVostrel& model) {
  const int n = model.Stages();
  MatrixX matr(n, n, 0.0);
  int32_t count = 0;
  for (int m = 1; m <= model.Pops; ++m) {
    const TPopulation& pop = model.PopList.Item(m);
    MakePopMatr(model, model.StMat[pop.Matrix], matr, pop.RelFFileNo, pop.RelSFileNo, 1, pop.RelFec, pop.RelSur);
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= n; ++k)
        if (model.ConstraintsMatrix.RCCells(i, k) >= 0.999999 && matr[i][k] > 0) ++count;
  }
  return count;
}

void CheckConstraints(const TVostrel& model, TRunReporter& reporter) {
  double sum = 0;
  for (int i = 1; i <= model.Stages(); ++i)
    for (int j = 1; j <= model.Stages(); ++j) sum += model.ConstraintsMatrix.RCCells(i, j);
  // !(sum > 0) also catches a NaN sum. With Override set, the warning is shown whatever the
  // constraint values are.
  if (model.Override || !(sum > 0)) reporter.RunWarning("Constraints are not set");
}

void CheckInitN(const TVostrel& model, TRunReporter& reporter) {
  for (int m = 1; m <= model.Pops; ++m)
    for (int i = 1; i <= model.Stages(); ++i) {
      double v = model.StInit[m][i];
      // Abundances within 0.001 of a whole number pass. The first failing cell gives a single
      // warning and ends the check.
      if (std::fabs(v - std::nearbyint(v)) > 0.001) {
        reporter.RunWarning("Initial abundances should be whole numbers");
        return;
      }
    }
}

std::string TruncationReport(const char* title, const TTruncCounter& counter, double opportunities) {
  if (counter.Overflow) return std::string(title) + "over 2 billion!";
  // The share is a percentage of the opportunities; for example, 50 truncations out of 1000
  // opportunities give 5.0%. A zero share, from no truncations or no opportunities, yields an
  // empty string and no warning.
  double share = opportunities > 0 ? 100.0 * counter.Count / opportunities : 0;
  if (!(share > 0)) return {};
  return std::string(title) + std::to_string(counter.Count) + "  (~" + RegionalNumber("%5.1f", share) + "%)";
}

void ReportEndOfRunDiagnostics(const TVostrel& model, const TRunDiagnostics& d, const TRunCounts& c,
                               TRunReporter& reporter) {
  const double R = model.Replication, D = model.MaxDur;
  if (R >= 1) {
    // Opportunity counts of 0 are raised to 1, so a truncation can still be reported against them.
    auto atLeast1 = [](double p) { return p < 1 ? 1.0 : p; };
    const std::string reports[] = {
        TruncationReport("Truncations (col. sum >1) = ", d.TruncCount, 2.0 * model.Stages() * model.Pops * R * D),
        TruncationReport("Truncations (vital rate <0) = ", d.TruncCount0,
                         R * atLeast1(double(c.potentialtrunc01) + c.potentialtrunc0only) * D),
        model.Override ? std::string()
                       : TruncationReport("Truncations (vital rate >1) = ", d.TruncCount1,
                                          R * atLeast1(c.potentialtrunc01) * D),
        TruncationReport("Truncations due to dens.dep. = ", d.TruncCountDD, R * atLeast1(c.potentialtruncDD) * D)};
    for (const std::string& r : reports)
      if (!r.empty()) reporter.RunWarning(r);
  }
  if (d.Nvar >= 2) {
    long double mean = d.MeanSurv / d.Nvar;
    // The variance is computed from the sum and sum of squares in long double; a negative result
    // is reported as sd 0.
    long double var = (d.VarSurv - d.MeanSurv * d.MeanSurv / d.Nvar) / (d.Nvar - 1);
    double sd = var < 0 ? 0.0 : double(std::sqrt(var));
    reporter.RunWarning("Avg(S1) = " + RegionalNumber("%6.4f", double(mean)) + "  S.d.(S1) = " +
                        RegionalNumber("%6.4f", sd));
  }
  if (d.userDDErrorCode >= 1) {
    reporter.RunWarning("Error reported by user-defined DLL.  Code=" + std::to_string(d.userDDErrorCode) +
                        "; message=");
    reporter.RunWarning(UserDDErrorText(d.userDDErrorMsg));
  }
}

}  // namespace vostrel
