/*
 * Implements a catastrophe setting whose probability and multiplier are each either a static
 * number or an index into one of the owning model's shared file caches. SetProbStr and
 * SetMultiplierStr classify the text and reset the index. The non-const lookups load a file lazily
 * through ProbabilityTable and MultiplierTable. The const lookups used by a run throw when the
 * file is not cached, and the Loaded* readers treat a missing file as probability 0. The static
 * editability checks combine effects, kind, determinism and density dependence; the mutable
 * MultiplierIsEditable loads the probability file first, then defers to the const form.
 */
#include "model/catastrophe.h"

#include <algorithm>
#include <utility>

#include "model/data_cache.h"
#include "model/population.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

TCatastrophe::TCatastrophe(TVostrel& model) : FVostrelModel(&model) {}

void TCatastrophe::Initialize() {
  FName.clear();
  FCatType = CatKind::CatSingle;
  FEffect = TCatastropheEffects();
  FProbabilityStr.clear();
  FProbabilityIsStatic = true;
  FProbability = 0.0;
  FProbabilityFileNo = 0;
  FSpread = TCatSpread::NotSpread;
  FInfectionPerDisp = 0.0;
  FVectorProbDistFunc = TriFunctionType();
  FTimeSinceLast = 0;
  FIgnore = false;
}

// Copying the whole object would also take the other setting's model pointer. Saving and restoring
// it keeps this setting tied to its own model and caches, while file numbers are copied unchanged.
void TCatastrophe::AssignFrom(const TCatastrophe& other) {
  if (this == &other) throw EAssertionFailed("TCatastrophe.AssignFrom: cannot assign an object to itself");
  TVostrel* model = FVostrelModel;
  *this = other;
  FVostrelModel = model;
}

std::string TCatastrophe::AffectsStr() const {
  std::string text;
  for (TCatastropheEffect e : AllCatastropheEffects) {
    if (!FEffect.Contains(e)) continue;
    if (!text.empty()) text += ", ";
    text += CodeStCatEffType[e];
  }
  return text;
}

// Text equal to the current one returns early, so an already loaded file index survives. For
// example, "0.25" gives static 0.25; a file name gives a non-static value of -1 until it is looked
// up; blank text gives static 0.
void TCatastrophe::SetSettingText(Setting s, const std::string& text) {
  if (text == s.text) return;
  s.text = text;
  // A new text names a new file (or none): the entry of the old one no longer applies.
  s.fileNo = 0;
  if (IsInternalNumber(text)) {
    s.isStatic = true;
    s.value = InternalStrToFloatDef(text, -1.0);
  } else if (!Trim(text).empty()) {
    s.isStatic = false;
    s.value = -1.0;
  } else {
    s.isStatic = true;
    s.value = 0.0;
  }
}

void TCatastrophe::SetProbStr(const std::string& text) {
  // Setting holds references to these members, so SetSettingText updates the probability fields in
  // place.
  SetSettingText({FProbabilityStr, FProbabilityIsStatic, FProbability, FProbabilityFileNo}, text);
}

void TCatastrophe::SetMultiplierStr(const std::string& text) {
  SetSettingText({FMultiplierStr, FMultiplierIsStatic, FMultiplier, FMultiplierFileNo}, text);
}

void TCatastrophe::LoadProbabilityData(const std::string& modelFilename) {
  if (FProbabilityIsStatic) return;
  FProbabilityFileNo = LoadIntoCache(Model().ProbabilityData, ModelDataPath(FProbabilityStr, modelFilename));
}

void TCatastrophe::LoadMultiplierData(const std::string& modelFilename) {
  if (FMultiplierIsStatic) return;
  FMultiplierFileNo = LoadIntoCache(Model().MultiplierData, ModelDataPath(FMultiplierStr, modelFilename));
}

// Reached only for a non-static setting, because every caller checks static first.
TTemporalProbabilityData& TCatastrophe::ProbabilityTable() {
  TTemporalProbabilityDataArray& cache = Model().ProbabilityData;
  // A zero index means the file was never loaded, and an index past the cache's count no longer
  // names an entry; either case loads the file, which sets the index or throws.
  if (FProbabilityFileNo == 0 || FProbabilityFileNo > cache.Count()) LoadProbabilityData(Model().Filename());
  return cache.Items(FProbabilityFileNo);
}

TTemporalChangeData& TCatastrophe::MultiplierTable() {
  TTemporalChangeDataArray& cache = Model().MultiplierData;
  if (FMultiplierFileNo == 0 || FMultiplierFileNo > cache.Count()) LoadMultiplierData(Model().Filename());
  return cache.Items(FMultiplierFileNo);
}

float TCatastrophe::GetProbSinceLast(uint32_t t) {
  if (FIgnore) return 0.0f;
  if (FProbabilityIsStatic) return float(FProbability);
  return ProbabilityTable().GetProbSinceLast(t);
}

// Also returns 1 when ignored, so the result stays a neutral factor rather than switching the
// catastrophe off a second time.
float TCatastrophe::GetProbSinceTime0(uint32_t t) {
  if (FIgnore || FProbabilityIsStatic) return 1.0f;
  return ProbabilityTable().GetProbSinceTime0(t);
}

float TCatastrophe::GetMultiplier(uint32_t t, uint32_t stage) {
  if (FMultiplierIsStatic) return float(FMultiplier);
  return MultiplierTable().GetTimeStageValue(t, stage);
}

void TCatastrophe::GetMultipliers(uint32_t t, uint32_t stages, ArrayPtrR& multipliers) {
  if (multipliers.size() < stages) multipliers.resize(stages);
  if (FMultiplierIsStatic) {
    for (uint32_t s = 1; s <= stages; ++s) multipliers[s] = float(FMultiplier);
    return;
  }
  // The table is fetched once outside the loop, so the file is looked up, and loaded if needed, at
  // most once per call.
  const TTemporalChangeData& table = MultiplierTable();
  for (uint32_t s = 1; s <= stages; ++s) multipliers[s] = table.GetTimeStageValue(t, s);
}

namespace {
// Uses the same validity test as ProbabilityTable's reload condition, but throws instead of
// loading, and names the setting's text in the message.
void RequireLoaded(uint32_t fileNo, uint32_t loaded, const std::string& text) {
  if (fileNo == 0 || fileNo > loaded)
    throw EAssertionFailed("Catastrophe data file \"" + text + "\" was not loaded before the run");
}
}  // namespace

const TTemporalProbabilityData& TCatastrophe::RequiredProbabilityTable() const {
  const TTemporalProbabilityDataArray& cache = Model().ProbabilityData;
  RequireLoaded(FProbabilityFileNo, cache.Count(), FProbabilityStr);
  return cache.Items(FProbabilityFileNo);
}

const TTemporalChangeData& TCatastrophe::RequiredMultiplierTable() const {
  const TTemporalChangeDataArray& cache = Model().MultiplierData;
  RequireLoaded(FMultiplierFileNo, cache.Count(), FMultiplierStr);
  return cache.Items(FMultiplierFileNo);
}

float TCatastrophe::GetProbSinceLast(uint32_t t) const {
  if (FIgnore) return 0.0f;
  if (FProbabilityIsStatic) return float(FProbability);
  return RequiredProbabilityTable().GetProbSinceLast(t);
}

float TCatastrophe::GetProbSinceTime0(uint32_t t) const {
  if (FIgnore || FProbabilityIsStatic) return 1.0f;
  return RequiredProbabilityTable().GetProbSinceTime0(t);
}

float TCatastrophe::GetMultiplier(uint32_t t, uint32_t stage) const {
  if (FMultiplierIsStatic) return float(FMultiplier);
  return RequiredMultiplierTable().GetTimeStageValue(t, stage);
}

bool TCatastrophe::ProbabilityIsZero() {
  if (FProbabilityIsStatic) return FProbability == 0.0;
  return ProbabilityTable().AllZero();
}

const TTemporalProbabilityData* TCatastrophe::LoadedProbabilityTable() const {
  // std::as_const selects the const view of the cache, so this const reader cannot trigger any
  // loading.
  const TTemporalProbabilityDataArray& cache = std::as_const(Model()).ProbabilityData;
  if (FProbabilityFileNo == 0 || FProbabilityFileNo > cache.Count()) return nullptr;
  return &cache.Items(FProbabilityFileNo);
}

float TCatastrophe::LoadedProbSinceLast(uint32_t t) const {
  if (FIgnore) return 0.0f;
  if (FProbabilityIsStatic) return float(FProbability);
  const TTemporalProbabilityData* table = LoadedProbabilityTable();
  return table ? table->GetProbSinceLast(t) : 0.0f;
}

bool TCatastrophe::LoadedProbabilityIsZero() const {
  if (FProbabilityIsStatic) return FProbability == 0.0;
  const TTemporalProbabilityData* table = LoadedProbabilityTable();
  // A missing table counts as zero, which matches LoadedProbSinceLast returning 0 for it.
  return !table || table->AllZero();
}

bool TCatastrophe::MultiplierIsNotOne() {
  if (FMultiplierIsStatic) return FMultiplier != 1.0;
  return MultiplierTable().AllNotEqualTo(1.0f);
}

// A local kind ignores the model's own probability. Only a population's static, non-ignored,
// nonzero probability for `which` makes it used, so file-based local probabilities never count
// here. A Whole catastrophe is used when its probability names a file or its static value is
// nonzero. Any other kind is never used.
bool TCatastrophe::IsUsed(const TPopList& popList, int which) const {
  if (FEffect.Empty()) return false;
  if (IsLocal()) {
    for (int i = 1; i <= popList.Count(); ++i) {
      const TCatastrophe& local = popList.Item(i).Catastrophe(which);
      if (local.ProbabilityIsStatic() && local.LoadedProbSinceLast(1) != 0.0f) return true;
    }
    return false;
  }
  if (FCatType == CatKind::Whole) return !FProbabilityIsStatic || LoadedProbSinceLast(1) != 0.0f;
  return false;
}

bool TCatastrophe::DensityDependenceConflict(const TPopulation& population) const {
  const TVostrel& model = Model();
  // A deterministic model, or a catastrophe without the Vital effect, never conflicts, whatever
  // the density dependence.
  if (model.Deterministic() || !FEffect.Contains(TCatastropheEffect::Vital)) return false;
  auto conflicts = [&model](const TPopulation& p) {
    switch (model.LocalDensityDependence(p.DensDep)) {
      case DDType::Logistic:
      case DDType::Bevholt:
      case DDType::LogAllee:
      case DDType::BHAllee:
        return true;
      default:
        return false;
    }
  };
  // Any kind other than Whole checks only the given population.
  if (FCatType != CatKind::Whole) return conflicts(population);
  // A population not created yet has the default type, which never conflicts.
  const int created = std::min(model.Pops, model.PopList.Count());
  for (int i = 1; i <= created; ++i)
    if (conflicts(model.PopList.Item(i))) return true;
  return false;
}

bool TCatastrophe::ProbabilityIsEditable(const TVostrel& model, int which, const TPopulation& population) {
  const TCatastrophe& cat = model.Catastrophes(which);
  return !cat.FEffect.Empty() && cat.FCatType != CatKind::Whole && !model.Deterministic() &&
         !cat.DensityDependenceConflict(population);
}

bool TCatastrophe::MultiplierIsEditable(TVostrel& model, int which, TPopulation& population) {
  // Load the probability file the answer reads, then answer as for a prepared model.
  TCatastrophe& cat = model.Catastrophes(which);
  if (!cat.FEffect.Empty() && !cat.DensityDependenceConflict(population) && !model.Deterministic()) {
    // The call is made only to load the probability file into the cache, and its result is
    // discarded. This lets the const form's LoadedProbSinceLast see the real value instead of 0.
    if (cat.FCatType == CatKind::Whole) cat.GetProbSinceLast(1);
    else if (cat.IsLocal()) population.Catastrophe(which).GetProbSinceLast(1);
  }
  return MultiplierIsEditable(std::as_const(model), which, std::as_const(population));
}

bool TCatastrophe::MultiplierIsEditable(const TVostrel& model, int which, const TPopulation& population) {
  const TCatastrophe& cat = model.Catastrophes(which);
  if (cat.FEffect.Empty() || cat.DensityDependenceConflict(population) || model.Deterministic()) return false;
  // Whole is editable only with a positive probability at step 1, and an unloaded file reads as 0.
  // For a local kind, either a positive population probability or any spread makes it editable.
  // Every other kind gives false.
  if (cat.FCatType == CatKind::Whole) return cat.LoadedProbSinceLast(1) > 0.0f;
  return cat.IsLocal() &&
         (population.Catastrophe(which).LoadedProbSinceLast(1) > 0.0f || cat.FSpread != TCatSpread::NotSpread);
}

bool TCatastrophe::TimeSinceLastIsEditable(const TVostrel& model, int which, int populationIndex) {
  const TCatastrophe& cat = model.Catastrophes(which);
  // Requires MaxRep of at least 1. A non-local kind is editable only for population 1.
  return !cat.FEffect.Empty() && model.MaxRep >= 1 && (cat.IsLocal() || populationIndex == 1);
}

namespace {

// Index of the spread code equal to the trimmed text; -1 when unknown. Empty is NotSpread.
int FindSpread(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return int(TCatSpread::NotSpread);
  return CodeTCatSpread.Find(t);
}

}  // namespace

TCatSpread StrToTCatSpread(const std::string& text) {
  int i = FindSpread(text);
  if (i >= 0) return TCatSpread(i);
  // The warning quotes the untrimmed text as given, while the lookup uses the trimmed text.
  WarningMsg("Unknown catastrophe spread type \"" + text + "\"." + "\r\n\r\n" + "Defaulting to \"" +
             CodeTCatSpread[TCatSpread::NotSpread] + "\".");
  return TCatSpread::NotSpread;
}

TCatSpread DecodeTCatSpread(const std::string& text) {
  int i = FindSpread(text);
  return i < 0 ? TCatSpread::NotSpread : TCatSpread(i);
}

}  // namespace vostrel
