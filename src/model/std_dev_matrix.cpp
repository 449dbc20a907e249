#include "model/std_dev_matrix.h"

#include "model/vostrel.h"

namespace vostrel {

void TStdDevMatrix::CopyFromGlobals(const TVostrel& model, uint32_t k) {
  FName = model.SDMult.at(k).SDMName;
  FMatrix.SetSize(uint32_t(model.Stages()), uint32_t(model.Stages()));
  FMatrix.CopyFrom(model.SDevMat.at(k));
}

bool TStdDevMatrix::CopyToGlobals(TVostrel& model, uint32_t k) const {
  MultSdMType& mult = model.SDMult.at(k);
  ShortString<10> name(FName);
  bool changed = name != mult.SDMName;
  mult.SDMName = name;
  return FMatrix.CopyTo(model.SDevMat.at(k)) || changed;
}

}  // namespace vostrel
