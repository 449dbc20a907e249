#include "app/tool_landscape.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/landscape_progress.h"
#include "landscape/landscape_build.h"
#include "landscape/landscape_checks.h"
#include "landscape/landscape_description.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "scenario/command_inputs.h"
#include "util/output.h"

namespace vostrel {

int LandscapeTool(const std::string& descriptionFile, const std::string& folderName, std::ostream& out) {
  TLandscapeDescription d;
  std::string error;
  if (!ReadLandscapeDescription(descriptionFile, d, error)) {
    ErrorMsg(error);
    return 2;
  }
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  try {
    if (const int code = Input_Data(document, d.Template, false, std::string(), true); code != kReadOk) {
      ErrorMsg(d.File + ": the template " + d.Template + " cannot be read");
      return 1;
    }
  } catch (const std::exception& e) {
    ErrorMsg(d.Template + ": " + e.what());
    return 1;
  }
  const TCommandInputs inputs = LandscapeInputs(d, *model);

  TLandscapeOutputs outputs =
      LandscapeOutputs(d, folderName.empty() ? std::filesystem::path(d.File).parent_path().string() : folderName);
  if (const std::string problem = inputs.Problem(outputs.Files(), "landscape's output file"); !problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }

  TLandscapeWork work;
  try {
    {
      TLandscapeProgressLine progress;
      BuildLandscape(d, *model, work, [&progress](const std::string& stage, double done) { progress(stage, done); });
    }
    // The populations' K files are known now; they are written, so they need not be there yet.
    AddLandscapeKFiles(outputs, work);
    if (const std::string problem = inputs.Problem(outputs.KFiles, "landscape's output file"); !problem.empty()) {
      ErrorMsg(problem);
      return 2;
    }
    if (const std::vector<std::string> missing = LandscapeMissingDataFiles(*model, outputs, work); !missing.empty()) {
      ErrorMsg(MissingDataFilesMessage(outputs.Model, missing,
                                       "Copy them into its folder, or write the model beside the template."));
      return 1;
    }
    if (!WriteLandscapeOutputs(d, document, work, outputs)) return 1;
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 1;
  }
  ReportLandscape(d, *model, work, outputs, out);
  return 0;
}

}  // namespace vostrel
