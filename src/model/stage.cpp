#include "model/stage.h"

#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

void TStage::SetBreeding(double value) {
  if (!(value >= 0.0 && value <= 1.0)) throw EAssertionFailed("TStage.SetBreeding: breeding must be between 0 and 1");
  FBreeding = value;
}

void TStage::SetExcludeStr(const std::string& text) { FExclude = StrToBool(text); }
void TStage::SetBasisForDDStr(const std::string& text) { FBasisForDD = StrToBool(text); }

void TStage::CopyFromStagePropType(const StagePropType& stage) {
  FName = stage.StName;
  FDispersal = InternalStrToFloatDef(stage.StMigStr, 0.0);
  FWeight = InternalStrToFloatDef(stage.WeightStr, 0.0);
  FExclude = stage.Exclude;
  FBasisForDD = stage.BasisForDD;
  FBreeding = stage.Breeding;
  FNew = false;
}

bool TStage::CopyToStagePropType(StagePropType& stage) const {
  StagePropType edited;
  edited.StName = FName;
  edited.StMigStr = StageNumberText(FDispersal);
  edited.WeightStr = StageNumberText(FWeight);
  edited.Exclude = FExclude;
  edited.BasisForDD = FBasisForDD;
  edited.Breeding = FBreeding;
  // The same number written differently is no change; a text that was no number is.
  auto sameNumber = [](const std::string& a, const std::string& b) {
    return a == b || (IsInternalNumber(a) && IsInternalNumber(b) && InternalStrToFloatDef(a, 0.0) == InternalStrToFloatDef(b, 0.0));
  };
  bool changed = edited.StName != stage.StName || !sameNumber(edited.StMigStr, stage.StMigStr) ||
                 !sameNumber(edited.WeightStr, stage.WeightStr) || edited.Exclude != stage.Exclude ||
                 edited.BasisForDD != stage.BasisForDD || edited.Breeding != stage.Breeding;
  stage = edited;
  return changed;
}

std::string StageNumberText(double value) {
  // Full precision, never the display format: a stored text must not depend on preferences.
  return InternalFullFloatToStr(value, ShortString<10>::MaxLength);
}

}  // namespace vostrel
