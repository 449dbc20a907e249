#pragma once
// TPopMan: one population management action (a harvest, introduction or translocation of
// individuals of chosen stages in chosen populations at chosen time steps, optionally
// depending on abundance), its texts for the summary report and the dialogs, and
// TPopManList, the model's list of actions, numbered from 1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TPopList;

enum class PopManageKind : uint8_t { Harvest, Introd, Transl };
enum class PopManTimeKind : uint8_t { BefMig, AfterMig };
enum class PopManAmountKind : uint8_t { ManNumb, ManProp };
enum class PopManCondKind : uint8_t { NoCond, IfNless, IfNmore, IfNboth, LinFunc };
enum class TStageAbund : uint8_t { saEachStage, saSelectStage, saAllStages };
enum class TPopAbund : uint8_t { EachPop, SelectPop, AllPops };

inline constexpr EnumTexts<PopManageKind, 3> PopManageCaption{{"Harvest", "Introduce", "Translocate"}};
inline constexpr EnumTexts<TStageAbund, 3> StageAbundText{{"each stage", "all selected stages", "all stages"}};
inline constexpr EnumTexts<TPopAbund, 3> PopAbundText{
    {"each population", "all selected populations", "all populations (the rerazorulation)"}};

class TPopMan {
 public:
  TPopMan() = default;

  // Active harvest; every field from CondAbundL to EndPop and from BegTime to FromAllStages
  // 0 or false. The linear-function fields and the abundance kinds are left as they are.
  void Initialize();
  void AssignFrom(const TPopMan& other) { *this = other; }
  bool Different(const TPopMan& other) const { return !(*this == other); }
  bool operator==(const TPopMan&) const = default;

  // Not active, an empty stage, population or time range, a translocation within one
  // population, a time step beyond maxTime, or period 0.
  bool Ignored(int32_t maxTime) const;
  // The kind's caption, with " (ignored)" for an inactive action.
  std::string Caption() const;

  // Texts for the summary report and the dialogs.
  std::string PopulationsStr(const TPopList& list) const;
  std::string QuantityStr() const;
  std::string StagesStr(int stages, const Vec1<StagePropType>& stProp) const;
  std::string QuantityStagesStr(int stages, const Vec1<StagePropType>& stProp) const;
  std::string TimeStepStr(int32_t timeSteps) const;
  std::string ConditionalsStr(const TPopList& list) const;

  bool Active = true;
  PopManageKind Manage = PopManageKind::Harvest;
  int32_t CondAbundL = 0;
  int32_t CalcCondAbundL = 0;
  int32_t CondAbundH = 0;
  int32_t CalcCondAbundH = 0;
  PopManTimeKind When = PopManTimeKind::BefMig;
  PopManAmountKind Amount = PopManAmountKind::ManNumb;
  PopManCondKind Condition = PopManCondKind::NoCond;
  int32_t Number = 0;
  float Prop = 0.0f;
  int32_t BegStage = 0, EndStage = 0;
  int32_t BegPop = 0, EndPop = 0;
  int32_t BegTime = 0, EndTime = 0;
  int32_t Period = 0;
  bool FromAllStages = false;
  double CondQuant2 = 0.0;
  int32_t CondFuncN1 = 0, CondFuncN2 = 0;
  TStageAbund StageAbund = TStageAbund::saEachStage;
  TPopAbund PopAbund = TPopAbund::EachPop;
};

class TPopManList {
 public:
  TPopManList() = default;
  TPopManList(const TPopManList&) = delete;
  TPopManList& operator=(const TPopManList&) = delete;

  // Action index (from 1); an index beyond the end first appends default actions. Index 0
  // raises ERangeError.
  TPopMan& Items(int index);
  TPopMan& operator[](int index) { return Items(index); }
  const TPopMan& Item(int index) const;  // an existing action; no growth

  int Add(std::unique_ptr<TPopMan> action);  // returns its index
  int Add() { return Add(std::make_unique<TPopMan>()); }
  void Delete(int index);  // closes the gap
  void Clear() { FItems.clear(); }
  int LastIndex() const { return int(FItems.size()); }
  int Count() const { return int(FItems.size()); }
  int CountManageKind(PopManageKind kind) const;

 private:
  std::vector<std::unique_ptr<TPopMan>> FItems;
};

// Case-insensitive; an unknown text gives an error message and the first member.
TStageAbund DecodeStageAbund(const std::string& text);
TPopAbund DecodePopAbund(const std::string& text);
inline std::string EncodeStageAbund(TStageAbund s) { return StageAbundText[s]; }
inline std::string EncodePopAbund(TPopAbund p) { return PopAbundText[p]; }

}  // namespace vostrel
