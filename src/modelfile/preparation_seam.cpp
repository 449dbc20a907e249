#include "modelfile/preparation_seam.h"

#include <utility>

#include "engine/preparation/preparation.h"
#include "engine/preparation/preparation_stage_check.h"

namespace vostrel {

namespace {

ModelPreparationProc& Preparation() {
  static ModelPreparationProc proc;
  return proc;
}

StageCheckProc& StageCheck() {
  static StageCheckProc proc;
  return proc;
}

}  // namespace

void SetModelPreparation(ModelPreparationProc proc) { Preparation() = std::move(proc); }

void SetStageCheck(StageCheckProc proc) { StageCheck() = std::move(proc); }

void RunModelPreparation(TVostrel& model, const std::string& filename) {
  if (Preparation()) Preparation()(model, filename);
  else Convert(model, filename);
}

void RunStageCheck(TVostrel& model, int sMat) {
  if (StageCheck()) StageCheck()(model, sMat);
  else CheckStage(model, sMat);
}

}  // namespace vostrel
