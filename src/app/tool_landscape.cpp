#include "app/tool_landscape.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "landscape/landscape_build.h"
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
  TCommandInputs inputs;
  inputs.Add(d.File);
  inputs.AddModel(d.Template, model.get());
  inputs.Add(d.Suitability);
  if (!d.Resistance.empty()) inputs.Add(d.Resistance);

  const TLandscapeOutputs outputs =
      LandscapeOutputs(d, folderName.empty() ? std::filesystem::path(d.File).parent_path().string() : folderName);
  if (const std::string problem = inputs.Problem(outputs.Files(), "landscape's output file");
      !problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }
  if (const std::vector<std::string> missing = MissingDataFiles(*model, outputs.Model); !missing.empty()) {
    ErrorMsg(MissingDataFilesMessage(outputs.Model, missing, "Copy them into its folder, or write the model beside the template."));
    return 1;
  }

  TLandscapeWork work;
  try {
    BuildLandscape(d, *model, work);
    if (!WriteLandscapeOutputs(d, document, work, outputs)) return 1;
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 1;
  }
  ReportLandscape(d, *model, work, outputs, out);
  return 0;
}

}  // namespace vostrel
