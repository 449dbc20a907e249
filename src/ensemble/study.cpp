/*
 * Reads and checks a study description, a JSON object. Read refuses unknown keys, takes the model,
 * design, sample count, replications, seed and workers within fixed ranges, then the parameters
 * with their distributions, the measures and an optional observed file; ReadDistribution turns one
 * parameter's keys into a TDistribution. Each failed check goes through Refuse with a path such as
 * study.json.parameters[2].sd, and ReadStudy hands Read to ReadDescription as the callback that
 * fills the study. Runs counts the model runs the design needs, with the same formula Read bounds.
 */
#include "ensemble/study.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ensemble/description_json.h"
#include "scenario/scenario_measures.h"

namespace vostrel {

namespace {

using namespace description;

TDistribution ReadDistribution(const json& p, const std::string& where) {
  TDistribution d;
  // A "values" list takes precedence: with it, "distribution" and the other keys are not read.
  if (p.contains("values")) {
    const json& values = p.at("values");
    if (!values.is_array() || values.empty()) Refuse(where + ".values", "a list of numbers is needed");
    for (std::size_t i = 0; i < values.size(); ++i)
      d.Values.push_back(Number(values[i], where + ".values[" + std::to_string(i) + "]"));
    d.Kind = TDistributionKind::Values;
    return d;
  }
  const std::string kind = Text(Need(p, "distribution", where), where + ".distribution");
  auto number = [&](const char* key) { return Number(Need(p, key, where), where + "." + key); };
  if (kind == "uniform") {
    d.Kind = TDistributionKind::Uniform;
    d.Min = number("min");
    d.Max = number("max");
    // Written as a negated test, so any pair that does not compare as above is refused, NaN
    // included.
    if (!(d.Max > d.Min)) Refuse(where + ".max", "must be above min");
  } else if (kind == "normal") {
    d.Mean = number("mean");
    d.SD = number("sd");
    if (!(d.SD > 0)) Refuse(where + ".sd", "must be above 0");
    const bool bounded = p.contains("min") || p.contains("max");
    // Giving either bound makes a truncated normal, and then number() requires both.
    d.Kind = bounded ? TDistributionKind::TruncatedNormal : TDistributionKind::Normal;
    if (bounded) {
      d.Min = number("min");
      d.Max = number("max");
      if (!(d.Max > d.Min)) Refuse(where + ".max", "must be above min");
    }
  } else if (kind == "lognormal") {
    d.Kind = TDistributionKind::Lognormal;
    // A lognormal keeps meanlog and sdlog in the Mean and SD fields.
    d.Mean = number("meanlog");
    d.SD = number("sdlog");
    if (!(d.SD > 0)) Refuse(where + ".sdlog", "must be above 0");
  } else {
    Refuse(where + ".distribution", "\"" + kind + "\" is not one of uniform, normal, lognormal (or give \"values\")");
  }
  return d;
}

// A study description is a few lines; anything much larger is not one.
constexpr uint64_t kMaxStudyBytes = 4 << 20;
// The ceiling on model runs, which keeps every run number within int.
constexpr long long kMaxRuns = 10000000;

void Read(const std::string& file, TStudy& study) {
  const json j = ReadObject(file, kMaxStudyBytes, "the study");
  const std::string name = std::filesystem::path(file).filename().string();
  RefuseUnknownKeys(j, {"model", "design", "samples", "replications", "seed", "workers", "parameters", "measures",
                        "observed"},
                    name);
  // Stored as an absolute, normalised path.
  study.File = std::filesystem::absolute(file).lexically_normal().string();
  study.Model = Beside(file, Text(Need(j, "model", name), name + ".model"));
  if (j.contains("design"))
    study.Design = Choice<TStudyDesign>(j.at("design"), name + ".design",
                                        {{"latin-hypercube", TStudyDesign::LatinHypercube},
                                         {"maximin", TStudyDesign::Maximin},
                                         {"saltelli", TStudyDesign::Saltelli}});
  // At least two samples; for a Saltelli design this is the base row count.
  study.Samples = int(Whole(Need(j, "samples", name), name + ".samples", 2, 1000000));
  if (j.contains("replications")) study.Replications = int(Whole(j.at("replications"), name + ".replications", 1, 10000));
  // Left out, the seed keeps the TStudy default.
  if (j.contains("seed")) study.Seed = uint32_t(Whole(j.at("seed"), name + ".seed", 1, 2147483647));
  if (j.contains("workers")) study.Workers = uint32_t(Whole(j.at("workers"), name + ".workers", 0, 256));
  const json& parameters = Need(j, "parameters", name);
  // The parameter count is needed before any parameter is read: a Saltelli design runs samples *
  // (parameters + 2), computed in long long, so 1000000 samples with 9 parameters give 11000000
  // runs and are refused.
  if (!parameters.is_array() || parameters.empty()) Refuse(name + ".parameters", "a list of parameters is needed");
  // Sample numbers are ints everywhere; a Saltelli design multiplies the base rows.
  if (const long long runs = study.Design == TStudyDesign::Saltelli
                                 ? (long long)(study.Samples) * ((long long)(parameters.size()) + 2)
                                 : study.Samples;
      runs > kMaxRuns)
    Refuse(name + ".samples", "the design runs " + std::to_string(runs) + " samples, more than " +
                                  std::to_string(kMaxRuns));
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string where = name + ".parameters[" + std::to_string(i) + "]";
    const json& p = parameters[i];
    if (!p.is_object()) Refuse(where, "an object with a name and a distribution is needed");
    TStudyParameter parameter;
    parameter.Name = Text(Need(p, "name", where), where + ".name");
    parameter.Distribution = ReadDistribution(p, where);
    // Each parameter is checked against those already read, so the second use of a name is
    // refused.
    for (const TStudyParameter& other : study.Parameters)
      if (other.Name == parameter.Name) Refuse(where + ".name", "\"" + parameter.Name + "\" is given twice");
    study.Parameters.push_back(std::move(parameter));
  }
  if (j.contains("measures")) {
    const json& measures = j.at("measures");
    if (!measures.is_array() || measures.empty()) Refuse(name + ".measures", "a list of measure names is needed");
    for (std::size_t i = 0; i < measures.size(); ++i) {
      const std::string m = Text(measures[i], name + ".measures[" + std::to_string(i) + "]");
      const auto& all = MeasureNames();
      if (std::find(all.begin(), all.end(), m) == all.end()) {
        std::string list;
        for (const std::string& n : all) list += (list.empty() ? "" : ", ") + n;
        Refuse(name + ".measures[" + std::to_string(i) + "]", "\"" + m + "\" is not one of " + list);
      }
      study.Measures.push_back(m);
    }
  } else {
    // Without "measures" every known measure is computed; a given list may hold only known names,
    // and an unknown one is refused with the full list.
    study.Measures = MeasureNames();
  }
  if (j.contains("observed")) {
    const json& o = j.at("observed");
    const std::string where = name + ".observed";
    if (!o.is_object()) Refuse(where, "an object with a file is needed");
    TStudyObserved observed;
    observed.File = Beside(file, Text(Need(o, "file", where), where + ".file"));
    if (o.contains("tolerance")) {
      observed.Tolerance = Number(o.at("tolerance"), where + ".tolerance");
      // A tolerance must be above 0 and an accept share in (0, 1]; either may be left out.
      if (!(*observed.Tolerance > 0)) Refuse(where + ".tolerance", "must be above 0");
    }
    if (o.contains("accept")) {
      observed.Accept = Number(o.at("accept"), where + ".accept");
      if (!(observed.Accept > 0 && observed.Accept <= 1)) Refuse(where + ".accept", "must be above 0 and at most 1");
    }
    study.Observed = observed;
  }
}

}  // namespace

int TStudy::Runs() const {
  // Same formula as the check in Read, which keeps this int product within kMaxRuns.
  return Design == TStudyDesign::Saltelli ? Samples * (int(Parameters.size()) + 2) : Samples;
}

bool ReadStudy(const std::string& file, TStudy& study, std::string& error) {
  return ReadDescription(file, study, error, [](const std::string& f, auto& out) { Read(f, out); });
}

}  // namespace vostrel
