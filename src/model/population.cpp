/*
 * Holds one population's input as typed texts plus the numeric fields that model preparation fills
 * in, and keeps the model's list of populations. The constructor binds both catastrophe settings
 * to the model, then calls Initialize, which calls Clear and sets the defaults. Relative dispersal
 * is either a static number or a file loaded into the model's shared DispersalData cache and
 * referred to by FDispersalFileNo. The non-const RelDisp loads the file when needed, while the
 * const one requires an earlier load. TPopList owns its populations and numbers them from 1, and
 * Items grows the list on demand.
 */
#include "model/population.h"

#include <algorithm>
#include <utility>

#include "model/data_cache.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The largest abundance the program stores (larger ones count as an overflow).
constexpr double kMaxAbundance = 2147479999.0;

}  // namespace

TPopulation::TPopulation(TVostrel& model)
    : FVostrelModel(&model), FCatastrophes{TCatastrophe(model), TCatastrophe(model)} {
  Initialize();
}

void TPopulation::Clear() {
  FUserDefined.clear();
  UserDefinedTexts.clear();
  // Index 0 marks a population with no remembered position in the model.
  FIndex = 0;
  Name = "";
  DensDep = DDType::Exponential;
  X_coord = Y_coord = 0.0f;
  for (std::string* text : {&InitAbund, &MaxR, &K, &KSDStr, &Allee, &KChangeSt, &RelFecStr, &RelSurStr,
                            &RelVarFecStr, &RelVarSurStr, &LocalThrStr, &DD_Migr, &TargetPopKStr, &FDispersalStr})
    text->clear();
  FDispersalIsStatic = true;
  FDispersal = 0.0;
  FDispersalFileNo = 0;
  for (TCatastrophe& cat : FCatastrophes) cat.Initialize();
  Sum = false;
  Matrix = SDMatrix = 0;
  InitN = 0;
  R = 0.0f;
  Multiplier1 = 0.0;
  RMigInc = TargetPopK = 0.0f;
  KCap = KChange = RelFec = RelSur = KSD = RelVarFec = RelVarSur = 0.0f;
  KCapFileNo = RelFFileNo = RelSFileNo = RelFVarFileNo = RelSVarFileNo = 0;
  R_Allee = 0.0f;
  LocalOcc = LocalOcc2 = MinLocOcc = MaxLocOcc = 0.0f;
  TotYrBelow = TotYrBelow2 = MinYrBelow = MaxYrBelow = 0.0f;
  // A cleared population has no result, so its risk reads as unknown rather than 0.
  LocalExtRisk = kLocalExtRiskUnknown;
}

void TPopulation::Initialize() {
  Clear();
  // Runs after Clear because it needs the model's parameter list, which the constructor has
  // already bound through FVostrelModel.
  InitializeUserDefinedParameters();
  Sum = true;
  for (TCatastrophe& cat : FCatastrophes) {
    cat.SetMultiplierStr("1");
    cat.SetProbStr("0");
  }
  RelFecStr = RelSurStr = RelVarFecStr = RelVarSurStr = "1";
  Matrix = SDMatrix = 1;
  FDispersalStr = "1.0";
  FDispersalIsStatic = true;
  FDispersal = 1.0;
}

int32_t TPopulation::InitAbundValue() const {
  // A text that is not a number counts as 0; the value is clamped before the cast so the int32_t
  // conversion cannot overflow. With halves rounding to even, "2.5" gives 2 and "3.5" gives 4.
  double value = std::clamp(InternalStrToFloatDef(InitAbund, 0.0), -kMaxAbundance, kMaxAbundance);
  return int32_t(RoundHalfEven(value));
}

void TPopulation::SetRelDispStr(const std::string& text) {
  // Setting the same file name again reloads it and refreshes FDispersalFileNo; a repeated number
  // changes nothing.
  if (text == FDispersalStr) {
    if (!FDispersalIsStatic) LoadDispersalData(Model().Filename());
    return;
  }
  FDispersalStr = text;
  // A file number from an earlier text must not survive a change of text.
  FDispersalFileNo = 0;
  if (IsInternalNumber(text)) {
    FDispersalIsStatic = true;
    FDispersal = InternalStrToFloatDef(text, 0.0);
  } else if (Trim(text).empty()) {
    FDispersalIsStatic = true;
    FDispersal = 0.0;
  } else {
    FDispersalIsStatic = false;
    // The -1 marks a file-based value; RelDispValue reports it.
    FDispersal = -1.0;
    LoadDispersalData(Model().Filename());
  }
}

float TPopulation::RelDisp(uint32_t timestep, uint32_t stage) {
  if (FDispersalIsStatic) return float(FDispersal);
  TTemporalChangeDataArray& cache = Model().DispersalData;
  // Cache numbers count from 1, so 0 means never loaded. A number beyond Count means the cache no
  // longer holds the file, so it is looked up or added again.
  if (FDispersalFileNo == 0 || FDispersalFileNo > cache.Count()) LoadDispersalData(Model().Filename());
  return cache.Items(FDispersalFileNo).GetTimeStageValue(timestep, stage);
}

float TPopulation::RelDisp(uint32_t timestep, uint32_t stage) const {
  if (FDispersalIsStatic) return float(FDispersal);
  const TTemporalChangeDataArray& cache = Model().DispersalData;
  // Here a missing file is an error instead, since a const population cannot record a new file
  // number.
  if (FDispersalFileNo == 0 || FDispersalFileNo > cache.Count())
    throw EAssertionFailed("Dispersal data file \"" + FDispersalStr + "\" was not loaded before the run");
  return cache.Items(FDispersalFileNo).GetTimeStageValue(timestep, stage);
}

void TPopulation::LoadDispersalData(const std::string& modelFilename) {
  if (FDispersalIsStatic) return;
  // The path is resolved against the model file's folder, and the returned cache position is
  // stored for RelDisp.
  FDispersalFileNo = LoadIntoCache(Model().DispersalData, ModelDataPath(FDispersalStr, modelFilename));
}

double TPopulation::UserDefined(uint32_t index) {
  // Growth only fills parameters the array lacks, taking each parameter's default. Example: 2
  // values, 5 parameters, index 3 appends the defaults of parameters 2 to 4 and returns the
  // fourth. Index 5 still raises ERangeError.
  if (FUserDefined.size() < std::size_t(index) + 1) {
    const std::vector<TParameterInfo>& infos = Model().UserParameterInfos();
    for (std::size_t i = FUserDefined.size(); i < infos.size(); ++i) FUserDefined.push_back(infos[i].Default);
  }
  if (index >= FUserDefined.size())
    throw ERangeError(Format("TPopulation.UserDefined: Index (%d) out of range", {index}));
  return FUserDefined[index];
}

void TPopulation::SetUserDefined(uint32_t index, double value) {
  // Example: with 1 value, index 3 resizes to 4 with zeros at 1 and 2, then writes index 3.
  if (FUserDefined.size() < std::size_t(index) + 1) FUserDefined.resize(std::size_t(index) + 1, 0.0);
  FUserDefined[index] = value;
}

void TPopulation::InitializeUserDefinedParameters() {
  FUserDefined.clear();
  UserDefinedTexts.clear();
  if (!Model().HasUserDefinedParameters()) return;
  for (const TParameterInfo& info : Model().UserParameterInfos()) FUserDefined.push_back(info.Default);
}

TCatastrophe& TPopulation::Catastrophe(int index) {
  // The non-const form reuses the const one so both share a single range check.
  return const_cast<TCatastrophe&>(std::as_const(*this).Catastrophe(index));
}

const TCatastrophe& TPopulation::Catastrophe(int index) const {
  if (index < 1 || index > 2) throw ERangeError(Format("TPopulation.Catastrophe: Index (%d) out of range", {index}));
  // Indices 1 and 2 map to array slots 0 and 1.
  return FCatastrophes[std::size_t(index - 1)];
}

// ---- TPopList ----

TPopulation& TPopList::Items(int index) {
  // Each missing population up to index is created with the model defaults and named after its
  // number. Example: with Count 2, Items(4) appends "Pop 3" and "Pop 4".
  if (index < 1) throw ERangeError(Format("TPopList.GetItems: Index (%d) < 1", {index}));
  while (Count() < index) {
    auto population = std::make_unique<TPopulation>(*FVostrelModel);
    population->Name = "Pop " + std::to_string(Count() + 1);
    FItems.push_back(std::move(population));
  }
  return *FItems[std::size_t(index - 1)];
}

const TPopulation& TPopList::Item(int index) const {
  if (index < 1 || index > Count()) throw ERangeError(Format("TPopList.Item: Index (%d) out of range", {index}));
  return *FItems[std::size_t(index - 1)];
}

int TPopList::Add(std::unique_ptr<TPopulation> population) {
  FItems.push_back(std::move(population));
  // The new count is also the 1-based index of the added population.
  return Count();
}

void TPopList::Delete(int index) {
  if (index < 1 || index > Count()) throw ERangeError(Format("TPopList.Delete: Index (%d) out of range", {index}));
  // Later populations shift down by one, so their indices change.
  FItems.erase(FItems.begin() + (index - 1));
}

void TPopList::SetSize(int size) {
  // A negative size empties the list; appended populations keep Initialize's empty name.
  size = std::max(size, 0);
  if (Count() > size) FItems.resize(std::size_t(size));
  while (Count() < size) FItems.push_back(std::make_unique<TPopulation>(*FVostrelModel));
}

}  // namespace vostrel
