#pragma once
// TScriptModel: a model file opened by a script. It owns the model record and the document
// around it (the map file and chart settings go from the reading to the saving, as in the
// program), reads the file as the program does, saves it with or without its results, and
// applies the changes a script makes with the checks of model preparation: a change after
// which a model that could be simulated no longer can is undone, and the error carries
// preparation's messages.
//
// The messages of the last call that succeeded (the reader's warnings, say) are kept for the
// script to read. The bindings wrap this object; they hold no logic of their own.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/density_dependence_function.h"

namespace vostrel {

class TVostrel;
class TDocument;
class TUserLibrary;

class TScriptModel {
 public:
  // Reads a model file. A user library the model names is loaded when it is trusted, or when
  // `allowLibrary` is set (the user's consent); otherwise the model is read without it and a
  // run is refused. Raises EScriptError (Read, with the reader's code and messages) when
  // nothing usable was read.
  static std::unique_ptr<TScriptModel> Load(const std::string& path, bool allowLibrary);
  ~TScriptModel();
  // A copy that shares nothing with this model: the model and its results as its file holds
  // them (TScriptSnapshot), under this model's name, so that it finds the same data files and
  // saves where this one would. The copy shares the user library this model loaded (the
  // bytes that were checked), whatever its file holds now. Raises EScriptError (Save or Read)
  // when the model cannot be written or read back.
  std::unique_ptr<TScriptModel> Copy();
  TScriptModel(const TScriptModel&) = delete;
  TScriptModel& operator=(const TScriptModel&) = delete;

  // Writes the model file, with the results of the last run or of the file when `results`
  // is set and the model holds some. Raises EScriptError (Save, with the writer's code).
  // Saved into another folder, a model would not find the data files it names: the save is
  // refused (code kDataFilesMissing, naming them) unless `copyData` copies them along.
  void Save(const std::string& path, bool results, bool copyData = false);

  TVostrel& Model() { return *model_; }
  const TVostrel& Model() const { return *model_; }
  TDocument& Document() { return *document_; }
  const std::string& Filename() const;
  int Populations() const;
  int Stages() const;
  // The reader's result code (0, or a code with which the model was kept).
  int ReadCode() const { return readCode_; }
  // Preparation found no error: the model can be simulated.
  bool Ready() const;
  // The replications of the run whose results the model holds (read with the file, or set by
  // the run), whatever the replications set since: fewer done means the run was interrupted.
  int PlannedReplications() const { return plannedReplications_; }
  void SetPlannedReplications(int replications) { plannedReplications_ = replications; }
  // The messages of the last call that succeeded.
  const std::vector<std::string>& Messages() const { return messages_; }
  void SetMessages(std::vector<std::string> messages) { messages_ = std::move(messages); }

  // Applies `change` and prepares the model. When the model was ready before and is not
  // afterwards, `undo` restores the old value, the model is prepared again and EScriptError
  // (Value) carries preparation's messages. The results of an earlier run stay.
  void Change(const std::function<void()>& change, const std::function<void()>& undo);
  // Prepares the model again (its verdict in Ready()); returns preparation's messages.
  std::vector<std::string> Prepare();

  // Density dependence written in the script's language for population `pop` (1 to
  // Populations(), else EScriptError Index); an empty function removes it. Runs of this model
  // call it on the script's thread. Copies keep it; the model file does not hold it.
  void SetDensityFunction(int pop, TDensityDependenceFunction function);
  const TDensityDependenceFunctions& DensityFunctions() const { return densityFunctions_; }

  // A run of the model is in progress (TScriptRunMark). While it lasts the model refuses a
  // second run, every change (Change, Prepare, SetDensityFunction, the parameters), a save and
  // a copy, with EScriptError (Run): a change half way through a run, from another thread or
  // from the run's own density function, would give results of no model at all.
  bool Running() const { return running_.load(); }
  // Raises that error when a run is in progress: "The model cannot be changed while it runs",
  // followed by ", nor saved" or ", nor copied" for `what` "saved" or "copied" ("changed":
  // nothing more).
  void RefuseWhileRunning(const char* what) const;

 private:
  TScriptModel();
  // Load; with `library`, the model's user library is that library, not a file.
  static std::unique_ptr<TScriptModel> Read(const std::string& path, bool allowLibrary,
                                            const std::shared_ptr<TUserLibrary>& library);

  std::unique_ptr<TVostrel> model_;
  std::unique_ptr<TDocument> document_;
  int readCode_ = 0;
  int plannedReplications_ = 0;
  std::vector<std::string> messages_;
  TDensityDependenceFunctions densityFunctions_;
  std::atomic<bool> running_{false};

  friend class TScriptRunMark;
};

// The mark of a run of `model` in progress, from its construction to its end. Raises
// EScriptError (Run, "The model is running; it cannot be run or changed until the run ends")
// when the model is running already. A binding that lets other threads in during the run
// (Python releases its interpreter lock) takes the mark before it does, so that no change
// slips in between.
class TScriptRunMark {
 public:
  explicit TScriptRunMark(TScriptModel& model);
  ~TScriptRunMark() { model_.running_ = false; }
  TScriptRunMark(const TScriptRunMark&) = delete;
  TScriptRunMark& operator=(const TScriptRunMark&) = delete;
  TScriptModel& Model() const { return model_; }

 private:
  TScriptModel& model_;
};

}  // namespace vostrel
