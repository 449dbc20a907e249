#pragma once
// The model file reader and writer run model preparation (Convert) and the stage-matrix check
// (CheckStage) at fixed points: the reader after the model part (CheckStage for every stage
// matrix, then Convert with the document's file name), the writer after the header line
// (Convert). They are reached through these two hooks so that tests can put a failing or
// recording routine in their place; by default the hooks call the engine's routines.

#include <functional>
#include <string>

namespace vostrel {

class TVostrel;

// Convert(aModel, filename): prepares the model; the outcome is aModel.State. Errors of the
// data files it reads pass through the reader and the writer to their callers' handling.
using ModelPreparationProc = std::function<void(TVostrel& model, const std::string& filename)>;
// CheckStage(aModel, sMat): checks and repairs stage matrix sMat (1..SMats).
using StageCheckProc = std::function<void(TVostrel& model, int sMat)>;

// An empty function restores the engine's routine.
void SetModelPreparation(ModelPreparationProc proc);
void SetStageCheck(StageCheckProc proc);

void RunModelPreparation(TVostrel& model, const std::string& filename);
void RunStageCheck(TVostrel& model, int sMat);

}  // namespace vostrel
