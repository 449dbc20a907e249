#pragma once
// The rules around making a landscape model, the same for every surface that makes one: no
// output may replace one of the files the landscape reads, and the data files the template
// names must lie beside the model written (the populations' K files, which the landscape
// writes, excepted).

#include <string>
#include <vector>

#include "landscape/landscape_build.h"
#include "landscape/landscape_description.h"
#include "scenario/command_inputs.h"

namespace vostrel {

class TVostrel;

// The files the landscape reads: its description file (when it names one that exists), the
// template with the data files it names, and every raster the description names.
TCommandInputs LandscapeInputs(const TLandscapeDescription& description, const TVostrel& templateModel);

// The data files of `model` (the template made into the landscape's model) that the model
// written as outputs.Model would not find beside it; the K files of `work` are written there.
std::vector<std::string> LandscapeMissingDataFiles(const TVostrel& model, const TLandscapeOutputs& outputs,
                                                   const TLandscapeWork& work);

}  // namespace vostrel
