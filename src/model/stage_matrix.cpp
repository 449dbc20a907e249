#include "model/stage_matrix.h"

#include "model/vostrel.h"

namespace vostrel {

void TStageMatrix::CopyFromGlobals(const TVostrel& model, uint32_t k) {
  const MultMatType& mult = model.Mult.at(k);
  FName = mult.MatName;
  FFecundityCoeff = mult.FecMult;
  FSurvivalCoeff = mult.SurvMult;
  FMatrix.SetSize(uint32_t(model.Stages()), uint32_t(model.Stages()));
  FMatrix.CopyFrom(model.StMat.at(k));
}

bool TStageMatrix::CopyToGlobals(TVostrel& model, uint32_t k) const {
  MultMatType& mult = model.Mult.at(k);
  ShortString<10> name(FName);
  bool changed = name != mult.MatName || mult.FecMult != FFecundityCoeff || mult.SurvMult != FSurvivalCoeff;
  mult.MatName = name;
  mult.FecMult = FFecundityCoeff;
  mult.SurvMult = FSurvivalCoeff;
  return FMatrix.CopyTo(model.StMat.at(k)) || changed;
}

}  // namespace vostrel
