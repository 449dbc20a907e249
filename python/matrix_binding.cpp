#include "matrix_binding.h"

#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>

#include "scripting/script_matrix_analysis.h"
#include "scripting/script_model.h"

#include "numpy_arrays.h"

namespace py = pybind11;

namespace vostrel {

namespace {

py::array_t<double> Vector(const std::vector<double>& v) { return Array(v); }
py::array_t<double> Matrix(const TDenseMatrix& m) { return Array(RowsOf(m)); }

// Rows of a 2-d array-like (a numpy array, nested lists); a TypeError names the argument.
TScriptRows Rows(const py::handle& value, const char* name) {
  py::array_t<double, py::array::c_style | py::array::forcecast> a;
  try {
    a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value);
  } catch (const py::error_already_set&) {
  }
  if (!a || a.ndim() != 2)
    throw py::type_error(std::string(name) + " must be a square matrix of numbers (a 2-d numpy array or a list of rows)");
  TScriptRows rows(std::size_t(a.shape(0)), std::vector<double>(std::size_t(a.shape(1))));
  auto r = a.unchecked<2>();
  for (py::ssize_t i = 0; i < a.shape(0); ++i)
    for (py::ssize_t j = 0; j < a.shape(1); ++j) rows[std::size_t(i)][std::size_t(j)] = r(i, j);
  return rows;
}

py::dict Dict(const TScriptMatrixAnalysis& s) {
  const TAsymptoticAnalysis& a = s.Analysis.Asymptotic;
  py::dict d;
  d["stages"] = s.Input.StageNames;
  d["matrix"] = Matrix(s.Input.Matrix);
  d["lambda"] = a.Lambda;
  d["eigenvalues"] = a.Eigenvalues;
  d["stable_distribution"] = Vector(a.StableDistribution);
  d["reproductive_values"] = Vector(a.ReproductiveValue);
  d["sensitivities"] = Matrix(a.Sensitivity);
  d["elasticities"] = Matrix(a.Elasticity);
  d["damping_ratio"] = a.DampingRatio;
  d["period"] = a.Period;
  d["convergence_time"] = a.ConvergenceTime;
  py::object history = py::none();
  if (s.Analysis.LifeHistory && s.Analysis.LifeHistory->Valid) {
    const TLifeHistory& h = *s.Analysis.LifeHistory;
    py::dict l;
    l["split"] = s.Analysis.SplitHow;
    l["net_reproductive_rate"] = h.NetReproductiveRate;
    l["generation_time"] = h.GenerationTimeR0;
    l["generation_time_mothers"] = h.GenerationTimeMothers;
    l["life_expectancy"] = Vector(h.LifeExpectancy);
    l["life_expectancy_variance"] = Vector(h.LifeExpectancyVariance);
    l["fundamental_matrix"] = Matrix(h.Fundamental);
    history = l;
  }
  d["life_history"] = history;
  const TTransientAnalysis& t = s.Analysis.Transient;
  py::dict tr;
  tr["first_step_growth"] = t.FirstStepGrowth;
  tr["inertia"] = t.Inertia;
  tr["maximal_amplification"] = t.MaxAmplification;
  tr["maximal_attenuation"] = t.MaxAttenuation;
  tr["kreiss"] = t.Kreiss;
  tr["reactivity_bound"] = t.ReactivityBound;
  tr["first_step_attenuation_bound"] = t.FirstStepAttenuationBound;
  tr["inertia_upper"] = t.InertiaUpper;
  tr["inertia_lower"] = t.InertiaLower;
  tr["maximal_amplification_bound"] = t.MaxAmplificationBound;
  tr["maximal_attenuation_bound"] = t.MaxAttenuationBound;
  tr["kreiss_bound"] = t.KreissBound;
  tr["case"] = Vector(t.Case);
  tr["upper"] = Vector(t.Upper);
  tr["lower"] = Vector(t.Lower);
  d["transient"] = tr;
  py::object ltre = py::none();
  if (s.Ltre) {
    py::dict l;
    l["lambda"] = s.Ltre->Lambda1;
    l["other_lambda"] = s.Ltre->Lambda2;
    l["contributions"] = Matrix(s.Ltre->Contribution);
    l["contribution_sum"] = s.Ltre->ContributionSum;
    ltre = l;
  }
  d["ltre"] = ltre;
  py::object stochastic = py::none();
  if (s.Analysis.Stochastic && s.Analysis.Stochastic->Valid) {
    const TStochasticElasticities& e = *s.Analysis.Stochastic;
    py::dict st;
    st["log_lambda_s"] = e.LogLambdaS;
    st["elasticities"] = Matrix(e.Total);
    st["to_means"] = Matrix(e.Mean);
    st["to_variation"] = Matrix(e.Variation);
    st["steps"] = e.Steps;
    st["burn_in"] = e.BurnIn;
    stochastic = st;
  }
  d["stochastic_elasticities"] = stochastic;
  return d;
}

constexpr const char* kResult =
    " Returns a dict: lambda, eigenvalues (largest modulus first), stable_distribution, reproductive_values, "
    "sensitivities, elasticities, damping_ratio, period, convergence_time, life_history (net_reproductive_rate, "
    "generation_time, generation_time_mothers, life_expectancy, life_expectancy_variance, fundamental_matrix; None "
    "when there is none), transient (indices for the start, their bounds, and the curves case, upper, lower over "
    "time), ltre (None unless asked) and, for a model's population, stochastic_elasticities (log_lambda_s, "
    "elasticities, to_means, to_variation over the matrices its stochasticity draws).";

}  // namespace

void BindMatrixAnalysis(py::module_& m) {
  m.def(
      "analyse",
      [](const py::object& matrix, const py::object& fecundity, const py::object& start, const py::object& ltre) {
        std::vector<double> s;
        if (!start.is_none()) s = start.cast<std::vector<double>>();
        return Dict(ScriptAnalyseMatrix(Rows(matrix, "matrix"),
                                        fecundity.is_none() ? std::nullopt : std::optional(Rows(fecundity, "fecundity")),
                                        s, ltre.is_none() ? std::nullopt : std::optional(Rows(ltre, "ltre"))));
      },
      py::arg("matrix"), py::kw_only(), py::arg("fecundity") = py::none(), py::arg("start") = py::none(),
      py::arg("ltre") = py::none(),
      (std::string("Matrix analysis of a projection matrix (rows: to stage, columns: from stage). fecundity: its "
                   "fecundity part (default: the first row); start: stage abundances at time 0 (default: the "
                   "stable distribution); ltre: a second matrix to compare with.") +
       kResult)
          .c_str());
  auto model = py::reinterpret_borrow<py::class_<TScriptModel>>(m.attr("Model"));
  model.def(
      "analyse",
      [](const TScriptModel& self, int population, int ltre, int step, int ltreStep) {
        // Ctrl-C stops the stochastic elasticities' long sequence of draws.
        std::optional<py::error_already_set> interrupt;
        const TScriptGoing going = [&interrupt] {
          if (PyErr_CheckSignals() == 0) return true;
          interrupt.emplace();
          return false;
        };
        try {
          return Dict(ScriptAnalysePopulation(self, population, ltre, step, ltreStep, going));
        } catch (const EScriptAnalysisStopped&) {
          throw std::move(*interrupt);
        }
      },
      py::arg("population") = 1, py::kw_only(), py::arg("ltre") = 0, py::arg("step") = 1, py::arg("ltre_step") = 0,
      (std::string("Matrix analysis of a population's stage matrix as a run uses it at time step `step` (split by "
                   "the constraints matrix, starting from its initial abundances); ltre: another population to "
                   "compare with, or ltre_step: the same population at another time step.") +
       kResult)
          .c_str());
}

}  // namespace vostrel
