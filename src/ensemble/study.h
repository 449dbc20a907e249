#pragma once
// The description of an ensemble study, a small JSON file:
//   {
//     "model": "fen_skink.mp",              the model, relative to the study file
//     "design": "latin-hypercube",          or "maximin" (a maximin Latin hypercube) or "saltelli"
//     "samples": 200,                       samples (for "saltelli": base rows; it runs
//                                           base x (parameters + 2) samples)
//     "replications": 100,                  of each sample (default: the model's)
//     "seed": 1,                            of the design and of every sample's run
//     "workers": 0,                         replication threads of each run (0: one per core)
//     "parameters": [                       names as --parameters lists them (NAME@WHERE)
//       {"name": "K@all", "distribution": "uniform", "min": 200, "max": 800},
//       {"name": "Rmax@all", "distribution": "normal", "mean": 1.3, "sd": 0.1,
//        "min": 1.0, "max": 2.0},           a normal with min and max is truncated to them
//       {"name": "N0@1", "distribution": "lognormal", "meanlog": 5, "sdlog": 0.3},
//       {"name": "Harvest@1", "values": [0, 0.05, 0.1]}
//     ],
//     "measures": ["ExpectedMinimumAbundance", "IntervalExtinctionRisk"],   default: all
//     "observed": {"file": "counts.csv", "accept": 0.1}    or "tolerance": D instead of "accept"
//   }
// Every mistake is refused with a message naming the file and the key ("study.json:
// parameters[2].distribution: ..."). The file is read only when it is a regular file of at most
// 4 MB; numbers are checked against their ranges before they become ints.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ensemble/distributions.h"

namespace vostrel {

enum class TStudyDesign { LatinHypercube, Maximin, Saltelli };

struct TStudyParameter {
  std::string Name;  // NAME@WHERE
  TDistribution Distribution;
};

struct TStudyObserved {
  std::string File;          // absolute
  double Accept = 0.1;       // the closest share of the samples kept
  std::optional<double> Tolerance;  // or those within this distance
};

struct TStudy {
  std::string File;          // the description, absolute
  std::string Model;         // absolute
  TStudyDesign Design = TStudyDesign::LatinHypercube;
  int Samples = 0;
  int Replications = 0;      // 0: the model's
  uint32_t Seed = 1;
  uint32_t Workers = 0;
  std::vector<TStudyParameter> Parameters;
  std::vector<std::string> Measures;
  std::optional<TStudyObserved> Observed;

  // The samples the design runs.
  int Runs() const;
};

// False with the message in `error`.
bool ReadStudy(const std::string& file, TStudy& study, std::string& error);

}  // namespace vostrel
