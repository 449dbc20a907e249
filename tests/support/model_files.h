#pragma once
// Reading and saving a model file for tests that look at the model alone: each call makes a
// document of its own around the model, so the map file and the chart settings read with the
// model are dropped (the document tests keep their documents).

#include <string>

#include "model/rg_types.h"

namespace vostrel {
class TVostrel;
}

namespace vostrel::test {

// Input_Data, full load.
int ReadModelFile(TVostrel& model, const std::string& path, bool versionWarn = false);
// Output_Data with default chart settings and no map file.
int SaveModelFile(TVostrel& model, const std::string& path, TYesNoPrompt saveResults, bool callConvert = true);

}  // namespace vostrel::test
