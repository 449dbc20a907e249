/*
 * Writes the HTML model summary of one model from the command line. The model is read and
 * prepared, the output name is checked, and SaveModelSummary writes the page.
 */
#include "app/tool_summary.h"

#include <exception>
#include <memory>

#include "app/tool_check.h"
#include "app/tool_support.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/result_codes.h"
#include "report/summary/model_summary.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

int SummaryTool(const std::string& modelFile, const std::string& outFile) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  const int code = ReadAndPrepareModel(*model, modelFile);
  if (code != kReadOk) return code;
  // A model that was read but left without data by preparation gives 1 and no page.
  if (model->State == StateType::NoData) {
    ErrorMsg("No summary written: the model " + modelFile + " could not be prepared");
    return 1;
  }
  const std::string modelFilename = ExpandFileName(modelFile);
  // The default name is checked as a name given would be: a data file may be called so too.
  const std::string summaryFile = outFile.empty() ? ModelSummaryFilename(modelFilename) : outFile;
  // The page must end in .htm or .html and must not be one of the inputs; otherwise 2 is returned.
  const std::string problem = OutputFileProblem(summaryFile, "summary file", {".htm", ".html"}, modelFile, model.get());
  if (!problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }
  try {
    // A failure while writing the page is reported and gives 1.
    SaveModelSummary(*model, ProgramSummaryContext(modelFilename), summaryFile);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 1;
  }
  return 0;
}

}  // namespace vostrel
