#pragma once
// Model preparation: Convert turns the texts of a model into numbers, checks them against
// each other, loads every data file the populations and catastrophes name, computes the
// derived values (density-dependence multipliers, initial stage distributions, stage
// dispersal and weights) and checks the management actions and stages. It reports every
// problem it finds (fatal ones through TVostrel::InputError, warnings through
// DisplayRunError), repairs what it can, and leaves its verdict in the model's State: a
// model left in NoData must not be simulated.
//
// After Convert everything a run reads is loaded; nothing is loaded lazily during a run.
// CheckStage and CheckAllStages (engine/preparation_stage_check.h) come with this header.

#include <string>

#include "engine/preparation/preparation_stage_check.h"
#include "util/run_reporter.h"

namespace vostrel {

class TVostrel;
class TTemporalChangeData;

// Prepares the model. `filename` names the model file; relative fecundity and survival
// files are looked for in its folder, carrying-capacity, variability, dispersal and
// catastrophe files in the folder of the model's own Filename. Bad values are reported, never
// raised; an error while reading a relative fecundity or survival file, a dispersal file or
// a catastrophe file passes to the caller. Messages go to `reporter` (the run's, in a run).
void Convert(TVostrel& aModel, const std::string& filename, TRunReporter& reporter = DefaultRunReporter());

// Reads dataFilename (taken as it is when absolute, else in the folder of modelFilename)
// into table; sets KFSerror when a value had to be corrected. Returns true, or raises when
// the file cannot be found or read.
bool ReadVitalRateTrend(const std::string& modelFilename, const std::string& dataFilename,
                        TTemporalChangeData& table, bool& KFSerror);

}  // namespace vostrel
