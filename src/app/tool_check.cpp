#include "app/tool_check.h"

#include <exception>
#include <memory>

#include "config/capacity.h"
#include "engine/preparation/preparation.h"
#include "model/user_dll_file.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Codes with which the reader kept the model part but did not prepare it.
bool ReadWithWarning(int code) {
  return code == kReadTooManyPopulations || code == kReadTooManyStageMatrices || code == kReadTooManyStdDevMatrices;
}

// Codes with which nothing usable of the model was read.
bool NotRead(int code) {
  return code == kReadEmptyName || code == kReadCannotOpen || code == kReadNotModelFile || code == kReadModelError;
}

// A message on one line: its line breaks become single blanks.
std::string OneLine(const std::string& text) {
  std::string line;
  bool pendingBlank = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      pendingBlank = !line.empty();
      continue;
    }
    if (pendingBlank) line += ' ';
    pendingBlank = false;
    line += c;
  }
  return line;
}

// Sends every message box and run error to `out` while it lives.
class TMessageEcho {
 public:
  explicit TMessageEcho(std::ostream& out) : FOut(out) {
    FWasBatch = RunningBatch;
    RunningBatch = false;
    SetMessagePresenter([this](MessageKind, const std::string& text) { Print(text); });
    SetDisplayRunErrorProc([this](const std::string& text) { Print(text); });
  }
  ~TMessageEcho() {
    SetMessagePresenter(nullptr);
    SetDisplayRunErrorProc(nullptr);
    RunningBatch = FWasBatch;
  }
  TMessageEcho(const TMessageEcho&) = delete;
  TMessageEcho& operator=(const TMessageEcho&) = delete;
  int Count() const { return FCount; }

 private:
  void Print(const std::string& text) {
    FOut << OneLine(text) << '\n';
    ++FCount;
  }
  std::ostream& FOut;
  bool FWasBatch = false;
  int FCount = 0;
};

// A run needs the model's user library; reading it leaves a missing one unloaded without a
// word (a batch asks nobody where it is), so the check looks for the file as a run does and
// says where it looked.
bool UserLibraryFound(const TVostrel& model) {
  if (!model.HasUserDefinedDensityDependence() || model.DllLoaded()) return true;
  if (FileExists(UserDllSearchPath(model.UserDllFilename(), model.Filename()))) return true;
  ErrorMsg(UserDllNotFoundText(model.UserDllFilename(), model.Filename()));
  return false;
}

}  // namespace

int ReadAndPrepareModel(TVostrel& model, const std::string& modelFile) {
  // Only the model is wanted: the document's map file and chart settings are dropped.
  TDocument document(model);
  try {
    const int code = Input_Data(document, modelFile, false, std::string(), true);
    if (NotRead(code)) return code;
    if (ReadWithWarning(code)) Convert(model, model.Filename());
  } catch (const std::exception& e) {
    model.State = StateType::NoData;
    ErrorMsg(e.what());
    return kReadModelError;
  }
  return kReadOk;
}

int CheckTool(const std::string& modelFile, std::ostream& out) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  int code = kReadOk;
  int messages = 0;
  {
    TMessageEcho echo(out);
    code = ReadAndPrepareModel(*model, modelFile);
    if (code == kReadOk && !UserLibraryFound(*model)) model->State = StateType::NoData;
    messages = echo.Count();
  }
  const std::string counted = Format(" (%d message%s)", {messages, messages == 1 ? "" : "s"});
  if (code != kReadOk) {
    out << "Model not read: " << modelFile << counted << '\n';
    return code;
  }
  if (model->State == StateType::NoData) {
    out << "Model cannot be simulated: " << modelFile << counted << '\n';
    return 1;
  }
  out << "Model can be simulated: " << modelFile << counted << '\n';
  return 0;
}

int ReadModelReadyToRun(TVostrel& model, const std::string& modelFile) {
  const int code = ReadAndPrepareModel(model, modelFile);
  if (code != kReadOk) return code;
  if (model.State == StateType::NoData) {
    Complain("Error in input data");
    return 1;
  }
  return kReadOk;
}

}  // namespace vostrel
