#include "modelfile/model_writer.h"

#include <cinttypes>
#include <cstdio>

#include "config/config.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "modelfile/model_part.h"
#include "modelfile/preparation_seam.h"
#include "modelfile/result_codes.h"
#include "modelfile/results_tail.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"
#include "util/textfile.h"
#include "util/trace.h"

namespace vostrel {

namespace {

void TraceCall(const TVostrel& model, const std::string& name, TYesNoPrompt saveResults, bool callConvert) {
  char address[32];
  std::snprintf(address, sizeof address, "%" PRIXPTR, reinterpret_cast<uintptr_t>(&model));
  ODS(std::string("Output_Data($") + address + ", " + name + ", " + std::to_string(int(saveResults)) + ", " +
      BoolStr(callConvert) + ")");
}

// The file can be created: its folder exists and may be written, and the name is not a folder.
bool CanCreate(const std::string& name) { return SaveTargetProblem(name).empty(); }

}  // namespace

int Output_Data(TDocument& document, const std::string& saveFilename, TYesNoPrompt saveResults, bool callConvert,
                TLinkAtTarget links) {
  TVostrel& model = document.Model();
  TraceCall(model, saveFilename, saveResults, callConvert);
  const std::string name = Trim(saveFilename);
  if (name.empty()) return kWriteEmptyName;
  if (!CanCreate(name)) {
    WinComplain("Cannot open " + EscapeControlCharacters(name));
    return kWriteCannotCreate;
  }
  Display("Saving.  Please wait ... ");
  int code = kWriteOk;
  try {
    TextFileWriter out;
    out.WriteLine(HeaderLine(document.MapFile()));
    // Preparation looks for the model's data files where they are now, beside the model as
    // it was loaded; after a save into another folder the user moves them.
    RunModelPreparation(model, model.Filename());
    WriteModelPart(out, model);
    code = WriteModelFileTail(out, model, document.PlotSettings(), saveResults, name);
    out.Commit(name, true, links);
    document.SetFilename(name);
  } catch (const std::exception& e) {
    WinComplain("Error in saving to file: " + EscapeControlCharacters(name) + "\r\n(" +
                EscapeControlCharacters(e.what()) + ")");
    code = kWriteError;
  }
  Display("");
  return code;
}

int Output_Data(TDocument& document, const std::string& saveFilename, TLinkAtTarget links) {
  TYesNoPrompt saveResults = TYesNoPrompt::tyPrompt;
  if (RunningBatch) saveResults = Config().SaveResults ? TYesNoPrompt::tyYes : TYesNoPrompt::tyNo;
  return Output_Data(document, saveFilename, saveResults, true, links);
}

}  // namespace vostrel
