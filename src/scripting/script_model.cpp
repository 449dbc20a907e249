/*
 * Wraps a model record and its document for scripts. Read sends the reader's messages into a
 * TScriptMessages and sorts the reader's code into one of three outcomes: nothing usable (throw),
 * kept but not prepared (prepare here), or fine. Change applies a script's edit and prepares the
 * model, undoing the edit when a ready model stops being ready. The running_ flag, set by
 * TScriptRunMark, makes changes, saves and copies refuse while a run lasts. Copy goes through a
 * snapshot file and then restores what the file does not hold.
 */
#include "scripting/script_model.h"

#include <exception>
#include <optional>

#include "config/capacity.h"
#include "engine/preparation/preparation.h"
#include "engine/run/user_library_run.h"
#include "model/user_library_consent.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "scripting/script_snapshot.h"

namespace vostrel {

namespace {

// Codes with which nothing usable of the model was read.
bool NotRead(int code) {
  // Read throws EScriptError (Read) for exactly these codes.
  return code == kReadEmptyName || code == kReadCannotOpen || code == kReadNotModelFile || code == kReadModelError;
}

// Codes with which the reader kept the model but did not prepare it.
bool ReadWithWarning(int code) {
  // The reader keeps the model with these codes but leaves it unprepared, so Read calls Convert
  // itself.
  return code == kReadTooManyPopulations || code == kReadTooManyStageMatrices || code == kReadTooManyStdDevMatrices;
}

}  // namespace

// The document is built from *model_, which relies on model_ being declared before document_.
TScriptModel::TScriptModel()
    : model_(std::make_unique<TVostrel>(CurrentCapacity())), document_(std::make_unique<TDocument>(*model_)) {}

TScriptModel::~TScriptModel() = default;

std::unique_ptr<TScriptModel> TScriptModel::Load(const std::string& path, bool allowLibrary) {
  return Read(path, allowLibrary, nullptr);
}

std::unique_ptr<TScriptModel> TScriptModel::Read(const std::string& path, bool allowLibrary,
                                                 const std::shared_ptr<TUserLibrary>& library) {
  // The constructor is private, which is why make_unique is not used.
  std::unique_ptr<TScriptModel> result(new TScriptModel());
  TVostrel& m = result->Model();
  m.ShareUserDll(library);
  TScriptMessages messages;
  int code = kReadOk;
  {
    const TMessageRoute route(messages);
    // The consent exists only inside this scope, and only when allowLibrary is set.
    std::optional<TUntrustedUserLibrariesAllowed> consent;
    if (allowLibrary) consent.emplace();
    try {
      code = Input_Data(result->Document(), path, false, std::string(), true);
      if (ReadWithWarning(code)) Convert(m, m.Filename());
      // The library is loaded only when allowed, needed by the model's density dependence and not
      // already loaded. The model is then prepared again with it.
      if (!NotRead(code) && allowLibrary && m.HasUserDefinedDensityDependence() && !m.DllLoaded()) {
        LoadUserLibraryOnRequest(m);
        Convert(m, m.Filename());
      }
    } catch (const std::exception& e) {
      // An exception turns into kReadModelError, so the throw below reports it together with the
      // reader's messages.
      m.State = StateType::NoData;
      messages.Add(e.what());
      code = kReadModelError;
    }
  }
  if (NotRead(code))
    throw EScriptError(TScriptErrorKind::Read, path.empty() ? "No file name given" : "Cannot read " + path,
                       messages.Take(), code);
  result->readCode_ = code;
  result->plannedReplications_ = m.MaxRep;
  result->messages_ = messages.Take();
  return result;
}

void TScriptModel::RefuseWhileRunning(const char* what) const {
  if (!Running()) return;
  // For example, "copied" gives "The model cannot be changed while it runs, nor copied".
  const std::string text = "The model cannot be changed while it runs" +
                           (std::string(what) == "changed" ? std::string() : std::string(", nor ") + what);
  throw EScriptError(TScriptErrorKind::Run, text, {text});
}

TScriptRunMark::TScriptRunMark(TScriptModel& model) : model_(model) {
  // The exchange sets the flag and returns its old value in one step, so of two marks taken at
  // once only one succeeds. A throwing constructor never runs the destructor, so it leaves the
  // other run's flag set.
  if (model.running_.exchange(true)) {
    const std::string text = "The model is running; it cannot be run or changed until the run ends";
    throw EScriptError(TScriptErrorKind::Run, text, {text});
  }
}

std::unique_ptr<TScriptModel> TScriptModel::Copy() {
  RefuseWhileRunning("copied");
  const TScriptSnapshot snapshot(*this);
  // The copy's library is the one this model loaded, never the file as it is now.
  std::unique_ptr<TScriptModel> copy = Read(snapshot.Path(), model_->DllLoaded(), model_->LoadedUserDll());
  copy->Document().SetFilename(Filename());
  copy->Model().SetFilename(model_->Filename());
  // ResultSeed and InputChanged are carried over by hand.
  copy->Model().ResultSeed = model_->ResultSeed;  // the file does not hold it
  copy->Model().InputChanged = model_->InputChanged;
  copy->readCode_ = readCode_;
  copy->plannedReplications_ = plannedReplications_;
  copy->messages_ = messages_;
  copy->densityFunctions_ = densityFunctions_;
  return copy;
}

void TScriptModel::SetDensityFunction(int pop, TDensityDependenceFunction function) {
  RefuseWhileRunning("changed");
  if (pop < 1 || pop > Populations()) {
    const std::string text =
        "population " + std::to_string(pop) + " is not a population of the model (1 to " + std::to_string(Populations()) + ")";
    throw EScriptError(TScriptErrorKind::Index, text, {text});
  }
  // An empty function removes the population's entry instead of storing it.
  if (function)
    densityFunctions_[pop] = std::move(function);
  else
    densityFunctions_.erase(pop);
}

const std::string& TScriptModel::Filename() const { return document_->Filename(); }

int TScriptModel::Populations() const { return model_->Pops; }

int TScriptModel::Stages() const { return model_->Stages(); }

bool TScriptModel::Ready() const { return model_->State != StateType::NoData; }

void TScriptModel::Save(const std::string& path, bool results, bool copyData) {
  RefuseWhileRunning("saved");
  TScriptMessages messages;
  int code = kWriteOk;
  // Missing data files are checked before anything is written. An error from either the message or
  // the copy becomes Save with kDataFilesMissing.
  if (const std::vector<std::string> missing = MissingDataFiles(*model_, path); !missing.empty()) {
    std::string error;
    if (!copyData) error = MissingDataFilesMessage(path, missing, "Copy them into its folder, or save with copy_data.");
    else CopyDataFiles(*model_, path, missing, error);
    if (!error.empty()) throw EScriptError(TScriptErrorKind::Save, error, {error}, kDataFilesMissing);
  }
  {
    const TMessageRoute route(messages);
    try {
      code = Output_Data(*document_, path, results ? TYesNoPrompt::tyYes : TYesNoPrompt::tyNo, true);
    } catch (const std::exception& e) {
      messages.Add(e.what());
      code = kWriteError;
    }
  }
  // kWriteResultsLeftOut counts as a successful save.
  if (code != kWriteOk && code != kWriteResultsLeftOut)
    throw EScriptError(TScriptErrorKind::Save, "Cannot save " + path, messages.Take(), code);
  messages_ = messages.Take();
}

std::vector<std::string> TScriptModel::Prepare() {
  RefuseWhileRunning("changed");
  TScriptMessages messages;
  {
    const TMessageRoute route(messages);
    try {
      // Preparation's messages go to the same list as the routed presenters.
      Convert(*model_, model_->Filename(), messages);
    } catch (const std::exception& e) {
      model_->State = StateType::NoData;
      messages.Add(e.what());
    }
  }
  return messages.Take();
}

void TScriptModel::Change(const std::function<void()>& change, const std::function<void()>& undo) {
  RefuseWhileRunning("changed");
  const bool wasReady = Ready();
  // The state is saved so that a failed change can restore it after the extra Prepare, since a
  // failing preparation would otherwise drop the results.
  const StateType before = model_->State;  // preparation keeps results; a failure drops them
  // Preparation fits the initial stage abundances to a changed initial abundance, even when it
  // then fails.
  const MatrixX stagesBefore = model_->StInit;
  change();
  std::vector<std::string> messages = Prepare();
  // The change is rolled back only when a ready model becomes unready. A model that was not ready
  // keeps the change even if it is still not ready.
  if (wasReady && !Ready()) {
    undo();
    model_->StInit = stagesBefore;
    // The messages of this second preparation are discarded; the error carries those of the failed
    // one.
    Prepare();
    model_->State = before;
    throw EScriptError(TScriptErrorKind::Value, "The value is not valid", std::move(messages));
  }
  // InputChanged and the kept messages are updated only when the change stands.
  model_->InputChanged = true;
  messages_ = std::move(messages);
}

}  // namespace vostrel
