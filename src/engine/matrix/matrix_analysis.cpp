#include "engine/matrix/matrix_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/strutil.h"

namespace vostrel {

namespace {

// Long enough for the extremes of the transient phase: several times the time to converge,
// at least 100 steps, at most 2000.
int TransientSteps(const TAsymptoticAnalysis& a) {
  if (!std::isfinite(a.ConvergenceTime)) return 2000;
  return int(std::clamp(std::ceil(10.0 * a.ConvergenceTime), 100.0, 2000.0));
}

// Ten significant digits to read; in CSV, for further work, the shortest text that reads back
// as the same double.
std::string Number(double x, bool full = false) {
  if (std::isnan(x)) return "undefined";
  if (std::isinf(x)) return x > 0 ? "infinite" : "-infinite";
  if (full) return TableNumberText(x);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.10g", x);
  return buffer;
}

// A matrix cell to read: four significant digits keep a row of many stages on a line; the CSV
// form has every digit.
std::string Cell(double x) { return std::isfinite(x) ? ReadingNumberText(x) : Number(x); }

// In a column of `width` characters; the caller makes it wide enough for the longest text.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::string fill(width > text.size() ? width - text.size() : 0, ' ');
  return right ? fill + text : text + fill;
}

std::string StageName(const TMatrixAnalysisInput& input, int i) {
  return std::size_t(i) < input.StageNames.size() ? input.StageNames[std::size_t(i)] : std::to_string(i + 1);
}

// Which value v is scaled by: that of the first stage whose value is not 0.
std::string ReproductiveScale(const TMatrixAnalysisInput& input, const std::vector<double>& v) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] != 0.0) return "stage " + StageName(input, int(i)) + " = 1";
  return "not scaled";
}

class TReport {
 public:
  TReport(const TMatrixAnalysisInput& input, bool csv, bool csvHeading = true) : FInput(input), FCsv(csv) {
    if (csv && csvHeading) FLines.push_back("section,row,column,value");
  }
  void Heading(const std::string& text) {
    if (FCsv) return;
    if (!FLines.empty()) FLines.push_back("");
    FLines.push_back(text);
  }
  void Value(const std::string& section, const std::string& label, double x) {
    if (FCsv)
      FLines.push_back(Quoted(section) + ",,," + Number(x, true));
    else
      FLines.push_back("  " + label + ": " + Number(x));
  }
  void Text(const std::string& line) {
    if (!FCsv) FLines.push_back("  " + line);
  }
  void Vector(const std::string& section, const std::string& label, const std::vector<double>& x) {
    if (!FCsv) FLines.push_back("  " + label + ":");
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::string stage = StageName(FInput, int(i));
      if (FCsv)
        FLines.push_back(Quoted(section) + "," + Quoted(stage) + ",," + Number(x[i], true));
      else
        FLines.push_back("    " + stage + ": " + Number(x[i]));
    }
  }
  void Matrix(const std::string& section, const std::string& label, const TDenseMatrix& m) {
    if (FCsv) {
      for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j)
          FLines.push_back(Quoted(section) + "," + Quoted(StageName(FInput, i)) + "," + Quoted(StageName(FInput, j)) +
                           "," + Number(m(i, j), true));
      return;
    }
    // A heading row of the stages the columns come from, each row led by the stage it goes to.
    // Every column is as wide as the longest cell or stage name in it and two blanks: a number
    // or name is never cut.
    std::size_t nameWidth = 0, cellWidth = 0;
    std::vector<std::string> cells;
    for (int i = 0; i < m.n; ++i) {
      nameWidth = std::max(nameWidth, StageName(FInput, i).size());
      cellWidth = std::max(cellWidth, StageName(FInput, i).size());
      for (int j = 0; j < m.n; ++j) {
        cells.push_back(Cell(m(i, j)));
        cellWidth = std::max(cellWidth, cells.back().size());
      }
    }
    nameWidth += 2;
    cellWidth += 2;
    FLines.push_back("  " + label + " (row: to stage, column: from stage):");
    std::string heading = "    " + Padded("", nameWidth, false);
    for (int j = 0; j < m.n; ++j) heading += Padded(StageName(FInput, j), cellWidth, true);
    FLines.push_back(heading);
    for (int i = 0; i < m.n; ++i) {
      std::string row = "    " + Padded(StageName(FInput, i), nameWidth, false);
      for (int j = 0; j < m.n; ++j) row += Padded(cells[std::size_t(i * m.n + j)], cellWidth, true);
      FLines.push_back(row);
    }
  }
  std::vector<std::string> Lines() { return std::move(FLines); }

 private:
  static std::string Quoted(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string q = "\"";
    for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  }
  const TMatrixAnalysisInput& FInput;
  bool FCsv;
  std::vector<std::string> FLines;
};

}  // namespace

TMatrixAnalysis AnalyseMatrix(const TMatrixAnalysisInput& input) {
  TMatrixAnalysis r;
  const auto step = [&input](const char* name) {
    if (input.Progress) input.Progress(name, 0, 0);
  };
  step("eigenvalues and eigenvectors");
  r.Asymptotic = AnalyseAsymptotics(input.Matrix);
  if (!r.Asymptotic.Valid) return r;
  const TAsymptoticAnalysis& a = r.Asymptotic;
  if (input.Split) {
    r.SplitHow = input.Split->How;
    step("life history");
    r.LifeHistory = AnalyseLifeHistory(*input.Split, a.Lambda, a.StableDistribution, a.ReproductiveValue);
  }
  r.TransientSteps = TransientSteps(a);
  r.Transient = AnalyseTransients(input.Matrix, a.Lambda, a.StableDistribution, a.ReproductiveValue, input.Start,
                                  r.TransientSteps, input.Progress);
  if (input.StochasticSampler) {
    step("stochastic elasticities");
    r.Stochastic = AnalyseStochasticElasticities(input.StochasticMean, input.StochasticSampler(), input.StochasticSteps,
                                                 input.StochasticBurnIn);
  }
  return r;
}

std::vector<std::string> MatrixAnalysisReport(const TMatrixAnalysisInput& input, const TMatrixAnalysis& analysis,
                                              bool csv) {
  TReport report(input, csv);
  if (!csv && !input.Title.empty()) report.Heading(input.Title);
  const TAsymptoticAnalysis& a = analysis.Asymptotic;
  if (!a.Valid) {
    report.Heading("Matrix analysis");
    report.Text(a.Problem);
    return report.Lines();
  }
  report.Heading("Asymptotic analysis");
  report.Matrix("matrix", "Matrix", input.Matrix);
  report.Value("lambda", "Lambda (finite rate of increase)", a.Lambda);
  report.Value("damping ratio", "Damping ratio (lambda / |lambda 2|)", a.DampingRatio);
  report.Value("period", "Period of oscillation (time steps)", a.Period);
  report.Value("convergence time", "Time to convergence, t10 (time steps)", a.ConvergenceTime);
  if (!csv) {
    report.Text("Eigenvalues (largest modulus first):");
    for (const std::complex<double>& value : a.Eigenvalues)
      report.Text("  " + Number(value.real()) +
                  (value.imag() == 0.0 ? std::string() : (value.imag() > 0 ? " + " : " - ") + Number(std::fabs(value.imag())) + "i") +
                  "   (modulus " + Number(std::abs(value)) + ")");
  }
  report.Vector("stable distribution", "Stable stage distribution w", a.StableDistribution);
  report.Vector("reproductive value", "Reproductive values v (" + ReproductiveScale(input, a.ReproductiveValue) + ")",
                a.ReproductiveValue);
  report.Matrix("sensitivity", "Sensitivities of lambda", a.Sensitivity);
  report.Matrix("elasticity", "Elasticities of lambda", a.Elasticity);

  if (analysis.LifeHistory) {
    const TLifeHistory& h = *analysis.LifeHistory;
    report.Heading("Life history (" + analysis.SplitHow + ")");
    if (!h.Valid) {
      report.Text(h.Problem);
    } else {
      report.Value("net reproductive rate", "Net reproductive rate R0", h.NetReproductiveRate);
      report.Value("generation time (ln R0 / ln lambda)", "Generation time, ln R0 / ln lambda", h.GenerationTimeR0);
      report.Value("generation time (mean age of mothers)", "Generation time, mean age of mothers (lambda v'w / v'Fw)",
                   h.GenerationTimeMothers);
      report.Vector("life expectancy", "Life expectancy by stage (time steps)", h.LifeExpectancy);
      report.Vector("life expectancy variance", "Variance of the life expectancy by stage", h.LifeExpectancyVariance);
      report.Matrix("fundamental matrix", "Fundamental matrix N = (I - U)^-1", h.Fundamental);
    }
  }

  const TTransientAnalysis& t = analysis.Transient;
  report.Heading(std::string("Transient analysis (standardised by lambda; starting from ") +
                 (input.Start.empty() ? "the stable distribution" : "the initial abundances") + ")");
  report.Value("first-step growth", "First-step growth ||A n0|| (reactivity above 1, attenuation below)",
               t.FirstStepGrowth);
  report.Value("inertia", "Inertia", t.Inertia);
  report.Value("maximal amplification", "Maximal amplification", t.MaxAmplification);
  report.Value("maximal attenuation", "Maximal attenuation", t.MaxAttenuation);
  report.Value("kreiss", "Kreiss bound for this start (lower bound on its maximal amplification)", t.Kreiss);
  report.Heading("Transient bounds over every starting vector");
  report.Value("reactivity bound", "Reactivity (upper bound on the first step)", t.ReactivityBound);
  report.Value("first-step attenuation bound", "First-step attenuation (lower bound on the first step)",
               t.FirstStepAttenuationBound);
  report.Value("inertia upper bound", "Upper bound on inertia", t.InertiaUpper);
  report.Value("inertia lower bound", "Lower bound on inertia", t.InertiaLower);
  report.Value("maximal amplification bound", "Upper bound on maximal amplification", t.MaxAmplificationBound);
  report.Value("maximal attenuation bound", "Lower bound on maximal attenuation", t.MaxAttenuationBound);
  report.Value("kreiss bound", "Kreiss bound (lower bound on the maximal amplification bound)", t.KreissBound);
  report.Text("Extremes sought over " + std::to_string(analysis.TransientSteps) + " time steps.");

  if (analysis.Stochastic) {
    const TStochasticElasticities& s = *analysis.Stochastic;
    report.Heading("Stochastic elasticities (of log lambda_s, over " + std::to_string(s.Steps) +
                   " drawn matrices, " + std::to_string(s.BurnIn) + " left out at each end)");
    if (!s.Valid) {
      report.Text(s.Problem);
    } else {
      report.Value("stochastic log lambda", "log lambda_s over the counted steps", s.LogLambdaS);
      report.Matrix("stochastic elasticity", "Elasticities to the elements", s.Total);
      report.Matrix("stochastic elasticity to means", "Elasticities to the elements' means", s.Mean);
      report.Matrix("stochastic elasticity to variation", "Elasticities to the elements' variation", s.Variation);
    }
  }
  return report.Lines();
}

std::vector<std::string> LtreReport(const TMatrixAnalysisInput& input, const std::string& title, const TLtre& ltre,
                                    bool csv) {
  TReport report(input, csv, false);
  report.Heading(title);
  report.Value("ltre lambda", "Lambda of this matrix", ltre.Lambda1);
  report.Value("ltre other lambda", "Lambda of the other matrix", ltre.Lambda2);
  report.Value("ltre difference", "Difference of the lambdas", ltre.Lambda1 - ltre.Lambda2);
  report.Value("ltre contribution sum", "Sum of the contributions (first-order estimate of the difference)",
               ltre.ContributionSum);
  report.Matrix("ltre contribution", "Contributions of the elements' differences", ltre.Contribution);
  return report.Lines();
}

}  // namespace vostrel
