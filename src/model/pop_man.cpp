#include "model/pop_man.h"

#include "model/population.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

void TPopMan::Initialize() {
  Active = true;
  Manage = PopManageKind::Harvest;
  CondAbundL = CalcCondAbundL = CondAbundH = CalcCondAbundH = 0;
  When = PopManTimeKind::BefMig;
  Amount = PopManAmountKind::ManNumb;
  Condition = PopManCondKind::NoCond;
  Number = 0;
  Prop = 0.0f;
  BegStage = EndStage = BegPop = EndPop = 0;
  BegTime = EndTime = Period = 0;
  FromAllStages = false;
}

bool TPopMan::Ignored(int32_t maxTime) const {
  bool harvestOrIntroduction = Manage == PopManageKind::Harvest || Manage == PopManageKind::Introd;
  return !Active || EndStage < BegStage || (harvestOrIntroduction && EndPop < BegPop) ||
         (Manage == PopManageKind::Transl && BegPop == EndPop) || EndTime < BegTime || BegTime > maxTime ||
         EndTime > maxTime || Period == 0;
}

std::string TPopMan::Caption() const {
  std::string caption = PopManageCaption[Manage];
  return Active ? caption : caption + " (ignored)";
}

namespace {

constexpr const char* kNoPopulations = "<no populations specified>";

// The name of population i; a population not yet in the list gets the name list growth
// would give it (reading a text must not add populations to the model).
std::string PopName(const TPopList& list, int i) {
  if (i < 1) return kNoPopulations;
  if (i > list.Count()) return "Pop " + std::to_string(i);
  return list.Item(i).Name;
}

std::string StageName(const Vec1<StagePropType>& stProp, int i) {
  if (i < 0 || std::size_t(i) > stProp.size()) return std::to_string(i);
  return stProp[std::size_t(i)].StName;
}

}  // namespace

std::string TPopMan::PopulationsStr(const TPopList& list) const {
  bool harvestOrIntroduction = Manage == PopManageKind::Harvest || Manage == PopManageKind::Introd;
  if (harvestOrIntroduction && BegPop == 1 && EndPop == list.Count()) return "all populations";
  if (BegPop == EndPop) return PopName(list, BegPop);
  return Format("%s to %s", {PopName(list, BegPop), PopName(list, EndPop)});
}

std::string TPopMan::QuantityStr() const {
  if (Amount == PopManAmountKind::ManProp) {
    if (Prop == 1.0f) return "all individuals";
    return Format("%1.3g%% of the individuals", {100.0 * double(Prop)});
  }
  return Format("%d individuals", {Number});
}

std::string TPopMan::StagesStr(int stages, const Vec1<StagePropType>& stProp) const {
  if (BegStage == 1 && EndStage == stages && !FromAllStages) return "each stage";
  if (BegStage == EndStage) return "stage " + StageName(stProp, BegStage);
  return Format(FromAllStages ? "stages %s through %s" : "each stage %s through %s",
                {StageName(stProp, BegStage), StageName(stProp, EndStage)});
}

std::string TPopMan::QuantityStagesStr(int stages, const Vec1<StagePropType>& stProp) const {
  return Format("%s%s %s %s", {FromAllStages ? "total of " : "", QuantityStr(),
                               Manage == PopManageKind::Harvest ? "from" : "in", StagesStr(stages, stProp)});
}

std::string TPopMan::TimeStepStr(int32_t timeSteps) const {
  if ((BegTime == 0 || BegTime == 1) && EndTime == timeSteps && Period == 1) return "at each time step";
  if (BegTime == EndTime) return "at time step " + std::to_string(BegTime);
  if (Period == 1) return Format("from time step %d to %d", {BegTime, EndTime});
  return Format("from time step %d to %d, every %d time steps", {BegTime, EndTime, Period});
}

std::string TPopMan::ConditionalsStr(const TPopList& list) const {
  bool translocation = Manage == PopManageKind::Transl;
  std::string text;
  if ((Condition == PopManCondKind::IfNless || Condition == PopManCondKind::IfNboth) &&
      Manage != PopManageKind::Harvest) {
    std::string where = translocation ? Format(" in the target population (%s)", {PopName(list, EndPop)}) : "";
    text = Format("if stage abundance < %d%s", {CondAbundL, where});
  }
  if ((Condition == PopManCondKind::IfNmore || Condition == PopManCondKind::IfNboth) &&
      Manage != PopManageKind::Introd) {
    std::string where = translocation ? Format(" in the source population (%s)", {PopName(list, BegPop)}) : "";
    if (Condition == PopManCondKind::IfNboth && Manage != PopManageKind::Harvest)
      text += Format(" and stage abundance > %d%s", {CondAbundH, where});
    else
      text = Format("if stage abundance > %d%s", {CondAbundH, where});
  }
  if (Condition == PopManCondKind::LinFunc) {
    if (Amount == PopManAmountKind::ManProp)
      text = Format("linearly change quantity from %.4f to %.4f", {double(Prop), CondQuant2});
    else
      text = Format("linearly change quantity from %d to %d", {Number, RoundHalfEven(CondQuant2)});
    text += Format(" as abundance increases from %d to %d", {CondFuncN1, CondFuncN2});
  }
  if (!text.empty()) {
    text += "<br>abundance is the number of individuals in " + EncodeStageAbund(StageAbund);
    if (!translocation) text += " of " + EncodePopAbund(PopAbund);
  }
  return text;
}

// ---- TPopManList ----

TPopMan& TPopManList::Items(int index) {
  if (index < 1) throw ERangeError(Format("TPopManList.Items: Index (%d) < 1", {index}));
  while (Count() < index) Add();
  return *FItems[std::size_t(index - 1)];
}

const TPopMan& TPopManList::Item(int index) const {
  if (index < 1 || index > Count()) throw ERangeError(Format("TPopManList.Item: Index (%d) out of range", {index}));
  return *FItems[std::size_t(index - 1)];
}

int TPopManList::Add(std::unique_ptr<TPopMan> action) {
  FItems.push_back(std::move(action));
  return Count();
}

void TPopManList::Delete(int index) {
  if (index < 1 || index > Count()) throw ERangeError(Format("TPopManList.Delete: Index (%d) out of range", {index}));
  FItems.erase(FItems.begin() + (index - 1));
}

int TPopManList::CountManageKind(PopManageKind kind) const {
  int n = 0;
  for (const auto& action : FItems) n += action->Manage == kind ? 1 : 0;
  return n;
}

TStageAbund DecodeStageAbund(const std::string& text) {
  int i = StageAbundText.Find(text);
  if (i >= 0) return TStageAbund(i);
  ErrorMsg("Could not understand stage abundance \"%s\" (will use %s)", {text, EncodeStageAbund(TStageAbund::saEachStage)});
  return TStageAbund::saEachStage;
}

TPopAbund DecodePopAbund(const std::string& text) {
  int i = PopAbundText.Find(text);
  if (i >= 0) return TPopAbund(i);
  ErrorMsg("Could not understand pop abundance \"%s\" (will use %s)", {text, EncodePopAbund(TPopAbund::EachPop)});
  return TPopAbund::EachPop;
}

}  // namespace vostrel
