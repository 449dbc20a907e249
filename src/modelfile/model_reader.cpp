#include "modelfile/model_reader.h"

#include <memory>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "modelfile/model_file_lines.h"
#include "modelfile/model_part.h"
#include "modelfile/preparation_seam.h"
#include "modelfile/results_tail.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// A scratch file some callers probe for; its absence is not worth a message.
constexpr const char* kSilentFile = "temp0001.mp";

std::unique_ptr<TextLineReader> OpenModelFile(const std::string& name) {
  if (DirectoryExists(name)) return nullptr;
  try {
    return std::make_unique<TextLineReader>(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A stage import brings its own matrices: the names and multipliers of the current ones go.
void ClearMatrixNames(TVostrel& model) {
  model.Mult.fill(MultMatType());
  model.SDMult.fill(MultSdMType());
  model.Mult[1] = MultMatType{"default", 1.0f, 1.0f};
  model.SDMult[1].SDMName = "default";
}

void FinishStageImport(TVostrel& model, const std::string& docFilename) {
  model.SetAllMatrixChanged(true);
  if (model.NPopManage() > 0) WinComplain("Warning: \"stages\" in Population Management may need to be modified");
  RunModelPreparation(model, docFilename);
  model.SMI = 1;
}

// The thresholds, model preparation and the results tail of a full load.
int FinishFullLoad(TModelFileLines& in, TDocument& document, const std::string& name, int code) {
  TVostrel& model = document.Model();
  ReadThresholds(in, model);
  model.InputChanged = true;
  Display("Checking ");
  if (code == kReadOk) {
    model.State = StateType::InputD;
    model.SetAllMatrixChanged(true);
    RunModelPreparation(model, name);
    model.SMI = 1;
  }
  model.DnLevel = float(model.ExtinctThr);
  model.UpLevel = float(model.ExplodeThr);
  int tailCode = ReadResultsTail(in, model, document.PlotSettings(), name);
  return tailCode != kReadOk ? tailCode : code;
}

}  // namespace

int Input_Data(TDocument& document, const std::string& loadFilename, bool loadStage,
               const std::string& docFilename, bool versionWarn) {
  TVostrel& model = document.Model();
  const std::string name = Trim(loadFilename);
  if (name.empty()) return kReadEmptyName;
  std::unique_ptr<TextLineReader> file = OpenModelFile(name);
  if (!file) {
    if (!SameText(ExtractFileName(name), kSilentFile)) WinComplain("Cannot open " + EscapeControlCharacters(name));
    return kReadCannotOpen;
  }
  if (!loadStage) {
    // A full load starts from the default chart settings; the model's scale file may follow.
    document.PlotSettings().InitializeOut();
    document.SetFilename(kUntitledDocument);
    model.SetFilename(name);
    model.Initialize();
    model.State = StateType::NoData;
  } else if (model.State == StateType::SimResult) {
    model.InputChanged = true;
  }
  Display("Loading ... ");
  TModelFileLines in(*file);
  int code = kReadOk;
  try {
    in.SetSection("Not an input file", kReadNotModelFile);
    const std::string header = in.Next();
    in.SetVersion(CheckHeader(header, versionWarn));
    if (loadStage) {
      ClearMatrixNames(model);
    } else {
      TakeMapFileFromHeader(header, document);
      model.Initialize();
    }
    code = ReadModelPart(in, model, loadStage);
    CheckReadMatrices(model);
    if (loadStage) FinishStageImport(model, docFilename);
    else code = FinishFullLoad(in, document, name, code);
  } catch (const EModelFileError& e) {
    model.State = StateType::NoData;
    const std::string where = e.Located() ? std::string() : in.Where();
    WinComplain(std::string("File not loaded: ") + EscapeControlCharacters(e.what()) +
                (where.empty() ? std::string() : " (" + where + ")"));
    Display("");
    return e.Code();
  } catch (...) {
    model.State = StateType::NoData;
    Display("");
    throw;
  }
  Display("");
  if (!loadStage && code == kReadOk) document.SetFilename(name);
  return code;
}

}  // namespace vostrel
