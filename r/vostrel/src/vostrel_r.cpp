// The R package's entry points: bind the scripting surface (src/scripting of the Vostrel
// sources) and convert its plain structs into R lists and data frames. Everything a script can
// do is done there; this file only translates types, errors and interrupts. An error of the
// surface is returned as a "vostrel_failure" list, which the R side turns into a condition.

#include <Rcpp.h>

#include "failure_r.h"
#include "tables_r.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/vostrel.h"
#include "scripting/script_analysis.h"
#include "scripting/script_ensemble.h"
#include "scripting/script_error.h"
#include "scripting/script_matrix_analysis.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_renumber.h"
#include "scripting/script_results.h"
#include "scripting/script_run.h"
#include "scripting/script_snapshot.h"
#include "scripting/script_study.h"
#include "scripting/script_tables.h"

using namespace Rcpp;
using vostrel::TScriptModel;
using vostrel_r::Guard;
using vostrel_r::Model;
using vostrel_r::Columns;
using vostrel_r::Frame;
using vostrel_r::Refuse;

namespace {

using ModelPtr = XPtr<TScriptModel>;

SEXP Value(const vostrel::TScriptValue& v) {
  if (const double* d = std::get_if<double>(&v)) return wrap(*d);
  if (const int64_t* i = std::get_if<int64_t>(&v)) return wrap(double(*i));
  if (const bool* b = std::get_if<bool>(&v)) return wrap(*b);
  return wrap(std::get<std::string>(v));
}

vostrel::TScriptValue ScriptValue(SEXP value) {
  if (TYPEOF(value) == STRSXP && Rf_length(value) == 1) return as<std::string>(value);
  if (TYPEOF(value) == LGLSXP && Rf_length(value) == 1 && LOGICAL(value)[0] != NA_LOGICAL) return as<bool>(value);
  if ((TYPEOF(value) == INTSXP || TYPEOF(value) == REALSXP) && Rf_length(value) == 1) {
    const double d = as<double>(value);
    if (TYPEOF(value) == INTSXP) return int64_t(d);
    return d;
  }
  Refuse("a value must be a single number, a single character string or TRUE/FALSE");
}

NumericMatrix RMatrix(const std::vector<std::vector<double>>& rows) {
  const int n = int(rows.size()), m = rows.empty() ? 0 : int(rows.front().size());
  NumericMatrix a(n, m);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) a(i, j) = rows[std::size_t(i)][std::size_t(j)];
  return a;
}

// Every replication's abundances as an integer array [replication, population, time step]
// (time step 0 first, so [, , 1] is the initial state); NULL when the run was not asked for them.
SEXP Abundances(const vostrel::TScriptAbundances& a) {
  if (a.Values.empty()) return R_NilValue;
  const std::size_t R = std::size_t(a.Replications), P = std::size_t(a.Populations), S = std::size_t(a.Steps);
  IntegerVector values(R * P * S);
  for (std::size_t r = 0; r < R; ++r)
    for (std::size_t p = 0; p < P; ++p)
      for (std::size_t t = 0; t < S; ++t) values[R_xlen_t(r + R * (p + P * t))] = a.Values[(r * P + p) * S + t];
  values.attr("dim") = IntegerVector::create(int(R), int(P), int(S));
  IntegerVector times(S);
  for (std::size_t t = 0; t < S; ++t) times[R_xlen_t(t)] = int(t);
  List dimnames = List::create(R_NilValue, R_NilValue, CharacterVector(as<CharacterVector>(times)));
  dimnames.attr("names") = CharacterVector::create("replication", "population", "time");
  values.attr("dimnames") = dimnames;
  return values;
}

// The tables of the Python module's Results, with the same names, as data frames.
List Results(const vostrel::TScriptResults& r) {
  const auto& h = r.TotalHarvest;
  List results;
  for (const std::string& kind : vostrel::ScriptResultKinds()) {
    DataFrame frame = Frame(vostrel::ScriptResultTable(r, kind));
    if (kind == "quasi_extinction_time" || kind == "quasi_explosion_time") {
      const vostrel::TScriptTimeCurve& c = kind == "quasi_extinction_time" ? r.QuasiExtinction : r.QuasiExplosion;
      frame.attr("median") = c.Median;
      frame.attr("level") = c.Level;
    }
    results.push_back(frame, kind);
  }
  results.push_back(NumericVector::create(_["mean"] = h[0], _["sd"] = h[1], _["minimum"] = h[2], _["maximum"] = h[3]),
                    "total_harvest");
  results.push_back(wrap(r.FinalAbundancePercentiles), "final_abundance_percentiles");
  results.push_back(std::isnan(r.ExpectedMinimumAbundance) ? NA_REAL : r.ExpectedMinimumAbundance,
                    "expected_minimum_abundance");
  results.push_back(r.Replications, "replications");
  results.push_back(r.Duration, "duration");
  results.push_back(double(r.Seed), "seed");
  results.push_back(r.Interrupted, "interrupted");
  results.push_back(Abundances(r.Abundances), "abundances");
  results.push_back(wrap(r.Messages), "messages");
  results.push_back(wrap(r.Warnings), "warnings");
  return results;
}

void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

// True when the user pressed Ctrl-C (or the process had SIGINT); R_CheckUserInterrupt would
// jump out of this C++ code, so it runs at a top level of its own.
bool InterruptPending() { return !R_ToplevelExec(CheckInterrupt, nullptr); }

}  // namespace

// [[Rcpp::export(name = ".vs_load")]]
SEXP vs_load(std::string path, bool allowLibrary) {
  return Guard([&]() -> SEXP {
    ModelPtr p(TScriptModel::Load(path, allowLibrary).release(), true);
    p.attr("class") = CharacterVector::create("vostrel_model");
    return p;
  });
}

// [[Rcpp::export(name = ".vs_copy")]]
SEXP vs_copy(SEXP model) {
  return Guard([&]() -> SEXP {
    ModelPtr p(Model(model).Copy().release(), true);
    p.attr("class") = CharacterVector::create("vostrel_model");
    return p;
  });
}

// [[Rcpp::export(name = ".vs_renumber")]]
SEXP vs_renumber(SEXP model, std::string order) {
  return Guard([&]() -> SEXP { return wrap(ScriptRenumber(Model(model), order)); });
}

// [[Rcpp::export(name = ".vs_save")]]
SEXP vs_save(SEXP model, std::string path, bool results, bool copyData) {
  return Guard([&]() -> SEXP {
    Model(model).Save(path, results, copyData);
    return R_NilValue;
  });
}

// [[Rcpp::export(name = ".vs_info")]]
SEXP vs_info(SEXP model) {
  return Guard([&]() -> SEXP {
    const TScriptModel& m = Model(model);
    std::vector<std::string> names;
    for (int p = 1; p <= m.Populations(); ++p)
      names.push_back(std::get<std::string>(vostrel::GetScriptParameter(m, "population_name", {p})));
    return List::create(_["filename"] = m.Filename(), _["title"] = m.Model().Title, _["read_code"] = m.ReadCode(), _["ready"] = m.Ready(),
                        _["populations"] = wrap(names), _["stages"] = m.Stages(),
                        _["replications"] = Value(vostrel::GetScriptParameter(m, "replications", {})),
                        _["duration"] = Value(vostrel::GetScriptParameter(m, "duration", {})),
                        _["has_results"] = vostrel::HasScriptResults(m.Model()), _["messages"] = wrap(m.Messages()));
  });
}

namespace {

// The indices of `name` from R's arguments: by position where `keys` is "", else by name.
std::vector<int> Indices(const std::string& name, const std::vector<int>& values,
                         const std::vector<std::string>& keys) {
  std::vector<int> positional;
  std::vector<vostrel::TNamedIndex> named;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i < keys.size() && !keys[i].empty()) named.emplace_back(keys[i], values[i]);
    else positional.push_back(values[i]);
  }
  return vostrel::ScriptIndices(name, positional, named);
}

}  // namespace

// [[Rcpp::export(name = ".vs_get")]]
SEXP vs_get(SEXP model, std::string name, std::vector<int> index, std::vector<std::string> keys) {
  return Guard(
      [&]() -> SEXP { return Value(vostrel::GetScriptParameter(Model(model), name, Indices(name, index, keys))); });
}

// [[Rcpp::export(name = ".vs_set")]]
SEXP vs_set(SEXP model, std::string name, std::vector<int> index, std::vector<std::string> keys, SEXP value) {
  return Guard([&]() -> SEXP {
    vostrel::SetScriptParameter(Model(model), name, Indices(name, index, keys), ScriptValue(value));
    return R_NilValue;
  });
}

// [[Rcpp::export(name = ".vs_parameters")]]
DataFrame vs_parameters() {
  std::vector<std::string> names, indices, units, ranges, meanings;
  CharacterVector studies;
  std::vector<bool> readOnly;
  for (const vostrel::TScriptParameterInfo& p : vostrel::ScriptParameters()) {
    std::string list;
    for (const std::string& i : p.Indices) list += (list.empty() ? "" : ", ") + i;
    names.push_back(p.Name);
    studies.push_back(p.Study.empty() ? NA_STRING : Rf_mkCharCE(p.Study.c_str(), CE_UTF8));
    indices.push_back(list);
    units.push_back(p.Unit);
    ranges.push_back(p.Range);
    readOnly.push_back(p.ReadOnly);
    meanings.push_back(p.Meaning);
  }
  return DataFrame::create(_["name"] = names, _["study_name"] = studies, _["indices"] = indices, _["unit"] = units,
                           _["range"] = ranges, _["read_only"] = readOnly, _["meaning"] = meanings,
                           _["stringsAsFactors"] = false);
}

// [[Rcpp::export(name = ".vs_matrix")]]
SEXP vs_matrix(SEXP model, int which, int matrix) {
  return Guard([&]() -> SEXP {
    const TScriptModel& m = Model(model);
    const auto kind = vostrel::TScriptMatrix(which);
    NumericMatrix a = RMatrix(vostrel::GetScriptMatrix(m, kind, matrix));
    // Named axes (target and source for dispersal), labelled with the populations' names or
    // the stages' numbers, so that the matrix prints which way it reads.
    CharacterVector labels;
    const bool stages = kind == vostrel::TScriptMatrix::Stage || kind == vostrel::TScriptMatrix::StdDev;
    for (int i = 1; i <= a.nrow(); ++i)
      labels.push_back(stages ? std::to_string(i)
                              : std::get<std::string>(vostrel::GetScriptParameter(m, "population_name", {i})));
    const auto [rows, columns] = vostrel::ScriptMatrixAxes(kind);
    List dimnames = List::create(labels, labels);
    dimnames.attr("names") = CharacterVector::create(rows, columns);
    a.attr("dimnames") = dimnames;
    return a;
  });
}

// [[Rcpp::export(name = ".vs_run")]]
SEXP vs_run(SEXP model, Nullable<double> seed, int workers, Nullable<Function> progress, bool abundances) {
  bool interrupted = false;
  std::optional<std::string> callbackError;
  SEXP result = Guard([&]() -> SEXP {
    vostrel::TScriptRunOptions options;
    if (seed.isNotNull()) {
      const double s = as<double>(seed.get());
      if (!(s >= 0 && s <= 4294967295.0) || s != double(uint32_t(s))) Refuse("the seed must be a whole number");
      options.Seed = uint32_t(s);
    }
    if (workers < 0) Refuse("workers must be 0 or more");
    options.Workers = uint32_t(workers);
    options.Abundances = abundances;
    options.Progress = [&](int done, int total) {
      if (InterruptPending()) {
        interrupted = true;
        return false;
      }
      if (progress.isNull()) return true;
      try {
        const SEXP going = Function(progress.get())(done, total);
        return Rf_isNull(going) || as<bool>(going);
      } catch (const std::exception& e) {
        callbackError = e.what();
        return false;
      }
    };
    return Results(vostrel::RunScriptModel(Model(model), options));
  });
  if (interrupted) throw internal::InterruptedException();
  if (callbackError) stop(*callbackError);
  return result;
}

// [[Rcpp::export(name = ".vs_results")]]
SEXP vs_results(SEXP model) {
  return Guard([&]() -> SEXP { return Results(vostrel::ScriptModelResults(Model(model))); });
}

// [[Rcpp::export(name = ".vs_eigen")]]
SEXP vs_eigen(SEXP model, int population) {
  return Guard([&]() -> SEXP {
    const vostrel::TScriptEigen e = vostrel::ScriptEigen(Model(model), population);
    return List::create(_["population"] = e.Population, _["matrix_index"] = e.MatrixIndex, _["lambda"] = e.Lambda,
                        _["stable_distribution"] = e.StableDistribution,
                        _["reproductive_values"] = e.ReproductiveValue,
                        _["initial_distribution"] = e.InitialDistribution, _["residence_times"] = e.ResidenceTime,
                        _["matrix"] = RMatrix(e.Matrix), _["sensitivities"] = RMatrix(e.Sensitivity),
                        _["elasticities"] = RMatrix(e.Elasticity));
  });
}

// [[Rcpp::export(name = ".vs_stochastic_growth")]]
SEXP vs_stochastic_growth(SEXP model, int population, int steps, double seed) {
  return Guard([&]() -> SEXP {
    if (!(seed >= 0 && seed <= 4294967295.0)) Refuse("the seed must be a whole number");
    const vostrel::TStochasticGrowth g =
        vostrel::ScriptStochasticGrowth(Model(model), population, steps, uint32_t(seed));
    const vostrel::TGrowthSimulation& s = g.Simulation;
    List r = List::create(_["population"] = g.Pop, _["lambda1"] = g.Lambda1, _["log_lambda1"] = g.LogLambda1,
                          _["tau2"] = g.Tau2, _["log_lambda_s_approximation"] = g.LogLambdaSApprox,
                          _["log_lambda_s"] = s.LogLambdaS, _["low"] = s.Low, _["high"] = s.High,
                          _["lambda_s"] = g.LambdaS, _["difference"] = g.Difference,
                          _["doubling_time"] = vostrel::SignedDoublingTime(g), _["disagree"] = g.Disagree,
                          _["steps"] = s.Steps, _["burn_in"] = s.BurnIn);
    r.push_back(s.TruncatedSteps, "truncated_steps");
    r.push_back(s.Drawn, "drawn");
    r.push_back(g.FrequentTruncation, "frequent_truncation");
    return r;
  });
}

namespace {

// The study's options; a Ctrl-C ends the study after the scenario in progress.
vostrel::TScriptStudyOptions StudyOptions(double seed, int workers, bool& interrupted) {
  if (!(seed >= 0 && seed <= 4294967295.0) || seed != double(uint32_t(seed))) Refuse("the seed must be a whole number");
  if (workers < 0) Refuse("workers must be 0 or more");
  vostrel::TScriptStudyOptions options;
  options.Seed = uint32_t(seed);
  options.Workers = uint32_t(workers);
  options.Progress = [&interrupted](int, int) {
    interrupted = interrupted || InterruptPending();
    return !interrupted;
  };
  return options;
}

template <class Study>
SEXP RunStudy(double seed, int workers, const Study& study) {
  bool interrupted = false;
  SEXP result = Guard([&]() -> SEXP {
    const vostrel::TScriptStudy done = study(StudyOptions(seed, workers, interrupted));
    List columns = Columns(vostrel::ScriptStudyTable(done.Table));
    columns.attr("notices") = wrap(done.Notices);  // the R side raises them as warnings
    return columns;
  });
  if (interrupted) throw internal::InterruptedException();
  return result;
}

}  // namespace

// Each parameter's values: a numeric vector of the values themselves, or a range as one
// character string "FROM:TO:COUNT".
// A study runs on a model file; a model in memory is written to a snapshot for it, so that its
// changes count without being saved.
struct TStudySource {
  explicit TStudySource(SEXP source) {
    if (TYPEOF(source) == EXTPTRSXP) snapshot.emplace(Model(source), vostrel::TSnapshotUse::Study);
    path = snapshot ? snapshot->Path() : as<std::string>(source);
  }
  std::optional<vostrel::TScriptSnapshot> snapshot;
  std::string path;
};

// [[Rcpp::export(name = ".vs_sweep")]]
SEXP vs_sweep(SEXP source, List params, double seed, int workers) {
  std::vector<vostrel::TScriptSweepAxis> axes;
  const CharacterVector names = params.names();
  for (R_xlen_t i = 0; i < params.size(); ++i) {
    vostrel::TScriptSweepAxis axis{as<std::string>(names[i]), {}, {}};
    if (TYPEOF(params[i]) == STRSXP) axis.Range = as<std::string>(params[i]);
    else axis.Values = as<std::vector<double>>(params[i]);
    axes.push_back(axis);
  }
  return RunStudy(seed, workers, [&](const vostrel::TScriptStudyOptions& o) {
    const TStudySource study(source);
    return vostrel::ScriptSweep(study.path, axes, o);
  });
}

// [[Rcpp::export(name = ".vs_ensemble")]]
SEXP vs_ensemble(std::string study, std::string out, Nullable<Function> progress) {
  // A Ctrl-C, or the progress function, ends the study after the sample in progress.
  bool interrupted = false;
  std::optional<std::string> callbackError;
  const vostrel::TScriptEnsembleProgress going = [&](const std::string& line) {
    if (InterruptPending()) {
      interrupted = true;
      return false;
    }
    if (progress.isNull()) return true;
    try {
      const SEXP answer = Function(progress.get())(line);
      return Rf_isNull(answer) || as<bool>(answer);
    } catch (const std::exception& e) {
      callbackError = e.what();
      return false;
    }
  };
  SEXP result = Guard([&]() -> SEXP {
    const vostrel::TScriptEnsemble e = vostrel::ScriptEnsemble(study, out, going);
    List tables;
    for (const auto& [name, table] : e.Tables) tables[name] = Frame(table);
    return List::create(_["folder"] = e.Folder, _["tables"] = tables);
  });
  if (interrupted) throw internal::InterruptedException();
  if (callbackError) stop(*callbackError);
  return result;
}

// [[Rcpp::export(name = ".vs_sensitivity")]]
SEXP vs_sensitivity(SEXP source, std::vector<std::string> names, double change, double seed, int workers) {
  return RunStudy(seed, workers, [&](const vostrel::TScriptStudyOptions& o) {
    const TStudySource study(source);
    return vostrel::ScriptSensitivity(study.path, names, change, o);
  });
}

// ---- matrix analysis ----

namespace {

vostrel::TScriptRows RowsOf(const NumericMatrix& m) {
  vostrel::TScriptRows rows(std::size_t(m.nrow()), std::vector<double>(std::size_t(m.ncol())));
  for (int i = 0; i < m.nrow(); ++i)
    for (int j = 0; j < m.ncol(); ++j) rows[std::size_t(i)][std::size_t(j)] = m(i, j);
  return rows;
}

List AnalysisList(const vostrel::TScriptMatrixAnalysis& s) {
  const vostrel::TAsymptoticAnalysis& a = s.Analysis.Asymptotic;
  ComplexVector eigenvalues(a.Eigenvalues.size());
  for (std::size_t i = 0; i < a.Eigenvalues.size(); ++i) {
    eigenvalues[R_xlen_t(i)].r = a.Eigenvalues[i].real();
    eigenvalues[R_xlen_t(i)].i = a.Eigenvalues[i].imag();
  }
  SEXP history = R_NilValue;
  if (s.Analysis.LifeHistory && s.Analysis.LifeHistory->Valid) {
    const vostrel::TLifeHistory& h = *s.Analysis.LifeHistory;
    history = List::create(_["split"] = s.Analysis.SplitHow, _["net_reproductive_rate"] = h.NetReproductiveRate,
                           _["generation_time"] = h.GenerationTimeR0,
                           _["generation_time_mothers"] = h.GenerationTimeMothers,
                           _["life_expectancy"] = h.LifeExpectancy,
                           _["life_expectancy_variance"] = h.LifeExpectancyVariance,
                           _["fundamental_matrix"] = RMatrix(vostrel::RowsOf(h.Fundamental)));
  }
  const vostrel::TTransientAnalysis& t = s.Analysis.Transient;
  List transient = List::create(
      _["first_step_growth"] = t.FirstStepGrowth, _["inertia"] = t.Inertia,
      _["maximal_amplification"] = t.MaxAmplification, _["maximal_attenuation"] = t.MaxAttenuation,
      _["kreiss"] = t.Kreiss, _["reactivity_bound"] = t.ReactivityBound,
      _["first_step_attenuation_bound"] = t.FirstStepAttenuationBound, _["inertia_upper"] = t.InertiaUpper,
      _["inertia_lower"] = t.InertiaLower, _["maximal_amplification_bound"] = t.MaxAmplificationBound,
      _["maximal_attenuation_bound"] = t.MaxAttenuationBound, _["kreiss_bound"] = t.KreissBound,
      _["curves"] = DataFrame::create(_["time"] = seq(0, int(t.Case.size()) - 1), _["case"] = t.Case,
                                      _["upper"] = t.Upper, _["lower"] = t.Lower));
  SEXP ltre = R_NilValue;
  if (s.Ltre)
    ltre = List::create(_["lambda"] = s.Ltre->Lambda1, _["other_lambda"] = s.Ltre->Lambda2,
                        _["contributions"] = RMatrix(vostrel::RowsOf(s.Ltre->Contribution)),
                        _["contribution_sum"] = s.Ltre->ContributionSum);
  List r;
  r["stages"] = s.Input.StageNames;
  r["matrix"] = RMatrix(vostrel::RowsOf(s.Input.Matrix));
  r["lambda"] = a.Lambda;
  r["eigenvalues"] = eigenvalues;
  r["stable_distribution"] = a.StableDistribution;
  r["reproductive_values"] = a.ReproductiveValue;
  r["sensitivities"] = RMatrix(vostrel::RowsOf(a.Sensitivity));
  r["elasticities"] = RMatrix(vostrel::RowsOf(a.Elasticity));
  r["damping_ratio"] = a.DampingRatio;
  r["period"] = a.Period;
  r["convergence_time"] = a.ConvergenceTime;
  r["life_history"] = history;
  r["transient"] = transient;
  r["ltre"] = ltre;
  SEXP stochastic = R_NilValue;
  if (s.Analysis.Stochastic && s.Analysis.Stochastic->Valid) {
    const vostrel::TStochasticElasticities& e = *s.Analysis.Stochastic;
    stochastic = List::create(_["log_lambda_s"] = e.LogLambdaS, _["elasticities"] = RMatrix(vostrel::RowsOf(e.Total)),
                              _["to_means"] = RMatrix(vostrel::RowsOf(e.Mean)),
                              _["to_variation"] = RMatrix(vostrel::RowsOf(e.Variation)), _["steps"] = e.Steps,
                              _["burn_in"] = e.BurnIn);
  }
  r["stochastic_elasticities"] = stochastic;
  return r;
}

// Runs an analysis that asks whether to go on between its parts: a Ctrl-C stops it, and is
// signalled as R's interrupt.
template <class Analysis>
SEXP InterruptibleAnalysis(Analysis analyse) {
  bool interrupted = false;
  SEXP result = R_NilValue;
  try {
    result = Guard([&]() -> SEXP {
      return AnalysisList(analyse(vostrel::TScriptGoing([&] {
        interrupted = InterruptPending();
        return !interrupted;
      })));
    });
  } catch (const vostrel::EScriptAnalysisStopped&) {
  }
  if (interrupted) throw internal::InterruptedException();
  return result;
}

}  // namespace

// [[Rcpp::export(name = ".vs_analyse_matrix")]]
SEXP vs_analyse_matrix(NumericMatrix matrix, Nullable<NumericMatrix> fecundity, NumericVector start,
                       Nullable<NumericMatrix> ltre) {
  return InterruptibleAnalysis([&](const vostrel::TScriptGoing& going) {
    std::optional<vostrel::TScriptRows> f, other;
    if (fecundity.isNotNull()) f = RowsOf(NumericMatrix(fecundity.get()));
    if (ltre.isNotNull()) other = RowsOf(NumericMatrix(ltre.get()));
    return vostrel::ScriptAnalyseMatrix(RowsOf(matrix), f, as<std::vector<double>>(start), other, going);
  });
}

// [[Rcpp::export(name = ".vs_analyse_population")]]
SEXP vs_analyse_population(SEXP model, int population, int ltre, int step, int ltreStep) {
  // A Ctrl-C stops the stochastic elasticities' long sequence of draws.
  return InterruptibleAnalysis([&](const vostrel::TScriptGoing& going) {
    return vostrel::ScriptAnalysePopulation(Model(model), population, ltre, step, ltreStep, going);
  });
}
