/*
 * Loads editable copies of the model's density-dependence, sex-structure and stochasticity
 * settings and writes them back with Apply. Load replaces null enumeration values with usable
 * defaults. Apply compares each field through Store, so only real differences set InputChanged
 * and, where they apply, the vital-rate or matrix change flags. The file also holds the checks of
 * female stages, mates and stochasticity numbers, the conversion of mates text, and the display
 * names of the dialogs' choices.
 */
#include "editing/model_settings_edit.h"

#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Copies value into field; true when it differed.
template <class T>
bool Store(T& field, const T& value) {
  // The equality test comes first, so an unchanged value is neither rewritten nor counted as a
  // change; T must support == and assignment.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

const char* const kDensityDependenceTypeNames[9] = {
    "Exponential",         "Scramble",         "Contest",         "Ceiling",     "Exponential - Allee",
    "Scramble - Allee",    "Contest - Allee",  "Ceiling - Allee", "User-defined"};
const char* const kDensityDependenceActingNames[3] = {"All vital rates", "Fecundities", "Survival rates"};
const char* const kDensityDependenceBasisNames[3] = {"all stages", "selected stages (see Stages)",
                                                     "all stages, weighted by fecundity"};
const char* const kCatastropheCorrelationNames[3] = {"zero", "max. positive", "max. negative"};

TDensityDependenceEdit TDensityDependenceEdit::Load(const TVostrel& model) {
  TDensityDependenceEdit e;
  e.PopSpecificDD = model.PopSpecificDD();
  // A model without a type shows Exponential; Apply then finds ddNull != Exponential and counts it
  // as a type change even if the user touched nothing.
  e.DDforAllPop = model.DDforAllPop() == DDType::ddNull ? DDType::Exponential : model.DDforAllPop();
  e.DDacting = model.DDacting == DDactionType::NullAct ? DDactionType::Both : model.DDacting;
  e.UserDllFilename = model.UserDllFilename();
  e.DDBasis = model.DDBasis;
  return e;
}

bool TDensityDependenceEdit::Apply(TVostrel& model) const {
  bool changed = false;
  // The library's name first, so that choosing user-defined density dependence loads it.
  if (model.UserDllFilename() != UserDllFilename) {
    model.SetUserDllFilename(UserDllFilename);
    changed = true;
  }
  // Kept apart from `changed` because only a type change marks every population's vital rates
  // changed.
  bool typeChanged = false;
  if (model.PopSpecificDD() != PopSpecificDD) {
    model.SetPopSpecificDD(PopSpecificDD);
    typeChanged = true;
  }
  if (model.DDforAllPop() != DDforAllPop) {
    model.SetDDforAllPop(DDforAllPop);
    typeChanged = true;
  }
  if (typeChanged) model.SetAllVitalChange(true);
  // Store is the left operand so it always runs; with `changed || Store(...)` the short-circuit
  // would skip writing the field once an earlier field had changed.
  changed = Store(model.DDacting, DDacting) || changed;
  // typeChanged is folded in here so that a type change alone still sets InputChanged and makes
  // Apply return true.
  changed = Store(model.DDBasis, DDBasis) || changed || typeChanged;
  if (changed) model.InputChanged = true;
  return changed;
}

TSexStructureEdit TSexStructureEdit::Load(const TVostrel& model) {
  TSexStructureEdit e;
  e.SexStructure = model.SexStructure;
  e.FemaleStages = model.FemaleStages;
  e.MatingSystem = model.MatingSystem;
  e.FemalesPerMale = model.FemalesPerMale;
  e.MalesPerFemale = model.MalesPerFemale;
  return e;
}

bool TSexStructureEdit::Apply(TVostrel& model) const {
  // The same Store-first chain as in density dependence; every field is written even after the
  // first difference.
  bool changed = Store(model.SexStructure, SexStructure);
  changed = Store(model.FemaleStages, FemaleStages) || changed;
  changed = Store(model.MatingSystem, MatingSystem) || changed;
  changed = Store(model.FemalesPerMale, FemalesPerMale) || changed;
  changed = Store(model.MalesPerFemale, MalesPerFemale) || changed;
  if (changed) {
    model.InputChanged = true;
    model.SetAllMatrixChanged(true);
  }
  return changed;
}

std::string CheckFemaleStages(TTypedNumber value, int stages) {
  // With fewer than two stages the range 1 to Stages - 1 is empty; e.g. 5 stages allow 1 to 4
  // female stages.
  if (stages < 2) return "Both sexes need at least two stages.";
  return CheckWholeRange(value, 1, stages - 1, RangeMessage("The number of female stages must be ", 1, stages - 1));
}

std::string CheckMates(const std::string& text) {
  // The word is matched after trimming and without regard to case, so " Unlimited" passes.
  if (SameText(Trim(text), "unlimited")) return {};
  const TTypedNumber value = ParseRegionalNumber(text);
  // A negative number is accepted as another way of writing unlimited, matching MatesValue.
  if (value && *value < 0) return {};
  return CheckRange(value, 0, 99999, "This value must be between 0 and 99999, or unlimited");
}

float MatesValue(const std::string& text) {
  // -1 stands for unlimited; e.g. "unlimited" and "-5" give -1, "3" gives 3.0, and text that is
  // not a number also gives -1.
  if (SameText(Trim(text), "unlimited")) return -1.0f;
  const TTypedNumber value = ParseRegionalNumber(text);
  return value && *value >= 0 ? float(*value) : -1.0f;
}

// The inverse of MatesValue: any negative value reads back as "unlimited".
std::string MatesText(float value) { return value < 0 ? "unlimited" : StdFloatToStr(value); }

TStochasticityEdit TStochasticityEdit::Load(const TVostrel& model) {
  TStochasticityEdit e;
  e.Demog_Stoch = model.Demog_Stoch;
  // Null distribution, within-population correlation and below-threshold kinds are shown as
  // LogNorm, FSK and Count.
  e.Distrib = model.Distrib == DistType::NullDist ? DistType::LogNorm : model.Distrib;
  e.CorrWithin = model.CorrWithin == CorrWithinKind::NullCorrW ? CorrWithinKind::FSK : model.CorrWithin;
  e.WhenBelow = model.WhenBelow == WhenBelowKind::NullBelow ? WhenBelowKind::Count : model.WhenBelow;
  e.DispCV = model.DispCV;
  e.ExtinctThr = model.ExtinctThr;
  e.ExplodeThr = model.ExplodeThr;
  e.CVerror = model.CVerror;
  e.CatastropheCorrelation = model.CatastropheCorrelation();
  e.FirstTforRisk = model.FirstTforRisk;
  e.PoolVar = model.PoolVar;
  // PoolVar wins over NegSurvCorr, so the copy never has both set.
  e.NegSurvCorr = model.NegSurvCorr && !model.PoolVar;
  return e;
}

bool TStochasticityEdit::Apply(TVostrel& model) const {
  bool changed = Store(model.Demog_Stoch, Demog_Stoch);
  changed = Store(model.Distrib, Distrib) || changed;
  changed = Store(model.CorrWithin, CorrWithin) || changed;
  changed = Store(model.WhenBelow, WhenBelow) || changed;
  changed = Store(model.DispCV, DispCV) || changed;
  changed = Store(model.ExtinctThr, ExtinctThr) || changed;
  changed = Store(model.ExplodeThr, ExplodeThr) || changed;
  changed = Store(model.CVerror, CVerror) || changed;
  // Catastrophe correlation is reached through accessors, so it is compared and set here rather
  // than through Store.
  if (model.CatastropheCorrelation() != CatastropheCorrelation) {
    model.SetCatastropheCorrelation(CatastropheCorrelation);
    changed = true;
  }
  changed = Store(model.FirstTforRisk, FirstTforRisk) || changed;
  changed = Store(model.PoolVar, PoolVar) || changed;
  // The same rule on writing: when PoolVar is set, the model's NegSurvCorr is stored false
  // whatever the copy holds.
  changed = Store(model.NegSurvCorr, NegSurvCorr && !PoolVar) || changed;
  if (changed) model.InputChanged = true;
  return changed;
}

// Dispersal CV and CV error allow 0 to 10, the thresholds 0 to 99999999, and FirstTforRisk whole
// numbers 0 to 9999.
std::string CheckStochasticityNumber(TStochasticityNumber which, TTypedNumber value) {
  switch (which) {
    case TStochasticityNumber::DispCV:
    case TStochasticityNumber::CVerror:
      return CheckRange(value, 0, 10, "This value must be between 0 and 10");
    case TStochasticityNumber::ExtinctThr:
    case TStochasticityNumber::ExplodeThr:
      return CheckRange(value, 0, 99999999, "This value must be between 0 and 99999999");
    case TStochasticityNumber::FirstTforRisk:
      return CheckWholeRange(value, 0, 9999, "This value must be between 0 and 9999");
  }
  // Reached only for a value outside the enumeration, which is then not checked.
  return {};
}

}  // namespace vostrel
