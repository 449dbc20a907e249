#pragma once
// TStage: the editing copy of one stage that the stages dialog works on. It remembers the
// stage's number before editing (0 for a stage added in the dialog), so that the
// stage-indexed data of the model can follow its stages when the edited list is applied.

#include <cstdint>
#include <string>

#include "model/rg_types.h"

namespace vostrel {

class TStage {
 public:
  TStage() = default;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  double Dispersal() const { return FDispersal; }
  void SetDispersal(double value) { FDispersal = value; }
  double Weight() const { return FWeight; }
  void SetWeight(double value) { FWeight = value; }
  bool Exclude() const { return FExclude; }
  void SetExclude(bool value) { FExclude = value; }
  bool BasisForDD() const { return FBasisForDD; }
  void SetBasisForDD(bool value) { FBasisForDD = value; }
  double Breeding() const { return FBreeding; }
  // A proportion outside 0..1 is a programming error (EAssertionFailed).
  void SetBreeding(double value);
  uint32_t OldIndex() const { return FOldIndex; }
  void SetOldIndex(uint32_t index) { FOldIndex = index; }
  bool IsNew() const { return FNew; }

  // "Yes"/"No"; writing accepts every text StrToBool accepts and raises EConvertError otherwise.
  std::string ExcludeStr() const { return NameBoolean[FExclude]; }
  void SetExcludeStr(const std::string& text);
  std::string BasisForDDStr() const { return NameBoolean[FBasisForDD]; }
  void SetBasisForDDStr(const std::string& text);

  void CopyFromStagePropType(const StagePropType& stage);
  // Stores the stage into the record; true when any value differs from what it held
  // (numbers compared by value).
  bool CopyToStagePropType(StagePropType& stage) const;

 private:
  std::string FName;
  double FDispersal = 1.0;
  double FWeight = 1.0;
  bool FExclude = false;
  uint32_t FOldIndex = 0;
  bool FNew = true;
  bool FBasisForDD = true;
  double FBreeding = 1.0;
};

// A number as the stage record stores it: the internal format at full precision, or with as
// many significant digits as fit the record's 10 characters; never the display format.
std::string StageNumberText(double value);

}  // namespace vostrel
