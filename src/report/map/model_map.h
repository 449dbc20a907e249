#pragma once
// What the population map shows of a model: its populations with the abundances and
// capacities of the model as it stands (initial abundance; the K text, or the initial
// abundance for exponential growth) or of a running simulation, the links between
// populations that exchange enough dispersers to draw, and the colours and label settings
// the configuration and the program settings give.

#include <string>
#include <vector>

#include "report/map/population_map.h"

namespace vostrel {

class TVostrel;
class TConfig;

std::vector<TMapPopulation> ModelMapPopulations(const TVostrel& model);
// The run's current values (index 0 is population 1) replace abundance and capacity; the
// largest capacity stays the model's, so circles keep one scale during the run.
void ApplyRunValues(std::vector<TMapPopulation>& populations, const std::vector<float>& abundance,
                    const std::vector<float>& capacity);

std::vector<TMapLink> DispersalLinks(const TVostrel& model, const std::vector<TMapPopulation>& populations);

// The configuration's population, line and text colours; the label settings are the
// caller's (program settings).
TMapStyle MapStyleFromConfig(const TConfig& config);

}  // namespace vostrel
