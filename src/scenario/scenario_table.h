#pragma once
// The tables of the studies: comma-separated lines (a heading line, then a row per scenario
// or parameter, numbers in full precision, a measure the run could not give left empty) and a
// fixed-width text table for the terminal (a measure it could not give shown as "-").

#include <string>
#include <vector>

#include "scenario/scenario_study.h"

namespace vostrel {

std::vector<std::string> SweepCsv(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows);
std::vector<std::string> SweepText(const std::vector<TSweepAxis>& axes, const std::vector<TScenarioRow>& rows);

std::vector<std::string> SensitivityCsv(const TSensitivityResult& result);
std::vector<std::string> SensitivityText(const TSensitivityResult& result);

}  // namespace vostrel
