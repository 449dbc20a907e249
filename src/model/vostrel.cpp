/*
 * Holds one population model. The constructor checks the capacity limits, sizes every array by
 * them, and resets the model to its defaults, in that order, since allocation relies on limits
 * being in range and Initialize fills what was allocated. Several arrays are indexed from 1, with
 * slot 0 unused or kept apart. The density-dependence setters and the library filename setter load
 * the user library when HasUserDefinedDensityDependence holds and free it when it does not; the
 * destructor frees it too. The four comment fields are joined into, and split out of, one text
 * with line breaks.
 */
#include "model/vostrel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "model/heap.h"
#include "util/errors.h"
#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Both bounds are inclusive; a value outside them throws EAssertionFailed naming the limit.
void CheckLimit(int value, int low, int high, const char* name) {
  if (value < low || value > high)
    throw EAssertionFailed(Format("Capacity limit %s (%d) must lie between %d and %d", {name, value, low, high}));
}

void CheckCapacity(const CapacityLimits& c) {
  CheckLimit(c.MaxPops, 1, MaxMaxPops, "MaxPops");
  CheckLimit(c.MaxStages, 1, MaxMaxStages, "MaxStages");
  CheckLimit(c.MaxMats, 1, MaxStMat, "MaxMats");
  CheckLimit(c.MaxMaxDur, 1, MtMaxCol, "MaxMaxDur");
  CheckLimit(c.MaxMaxRep, 1, MtMaxCol, "MaxMaxRep");
  // MaxPopMan alone may be 0; every other limit must be at least 1.
  CheckLimit(c.MaxPopMan, 0, MaxMaxPops, "MaxPopMan");
}

}  // namespace

// Both catastrophes are constructed from this model before the body runs.
TVostrel::TVostrel(const CapacityLimits& limits)
    : FCapacity(limits), FCatastrophes{TCatastrophe(*this), TCatastrophe(*this)} {
  CheckCapacity(FCapacity);
  AllocateAllMemory();
  Initialize();
}

TVostrel::~TVostrel() { FreeUserDll(); }

void TVostrel::AllocateAllMemory() {
  const std::size_t pops = std::size_t(MaxPops()), stages = std::size_t(MaxStages()),
                    mats = std::size_t(MaxMats()), dur = std::size_t(MaxMaxDur()), reps = std::size_t(MaxMaxRep());
  GetMemory(StProp, stages, "StageProp");
  GetMemory(Mult, mats, "Mult-matr.");
  GetMemory(SDMult, mats, "Mult-stdm.");
  // StMat and SDevMat get mats + 1 slots, and only slots 1 to mats receive matrices, so a matrix
  // number is also its index.
  StMat.resize(mats + 1);
  SDevMat.resize(mats + 1);
  for (std::size_t k = 1; k <= mats; ++k) {
    Alloc(StMat[k], stages, stages, "StMat");
    Alloc(SDevMat[k], stages, stages, "SDevMat");
  }
  Alloc(TMatr, stages, stages, "TMatr");
  Alloc(TSDMatr, stages, stages, "TSDMatr");
  Alloc(CatEffMat, stages, stages, "CatEffMat");
  Alloc(Cat2EffMat, stages, stages, "Cat2EffMat");
  Alloc(CatEffNst, 1, stages, "CatEffNst");
  Alloc(Cat2EffNst, 1, stages, "Cat2EffNst");
  Alloc(StInit, pops, stages, "StInit");
  VAlloc(StWeight, stages, "StWeight");
  Alloc(StMig, 1, stages, "StMig");
  // A failed resize is turned into the program's out-of-memory report, naming the array.
  try {
    Corr.resize(pops);
  } catch (const std::bad_alloc&) {
    OutOfMemory("Corr");
  }
  try {
    RMig.resize(pops);
  } catch (const std::bad_alloc&) {
    OutOfMemory("RMig");
  }
  for (ArrayPtrR* v : {&PopMinima, &PopMaxima, &PopTermina, &HarvMinima}) VAlloc(*v, reps, "replication results");
  for (ArrayPtrR* v : {&Tot0Time, &Tot0Time2, &Min0Time, &Max0Time, &TotOcc, &TotOcc2, &MinOcc, &MaxOcc, &TotHarv,
                       &TotHarv2, &MinHarv, &MaxHarv})
    VAlloc(*v, dur, "time-step results");
  VAlloc(Nwhat, pops, "Nwhat");
  Alloc(FinalSta, pops, stages, "FinalSta");
  Alloc(FinalSta2, pops, stages, "FinalSta2");
  Alloc(FinalStaMin, pops, stages, "FinalStaMin");
  Alloc(FinalStaMax, pops, stages, "FinalStaMax");
  // Results by time step take memory as results reach them.
  for (TStepMatrix<float>* m : {&TotTime, &TotTime2}) m->resize(pops, dur);
  for (TStepMatrix<int32_t>* m : {&MinTime, &MaxTime}) m->resize(pops, dur);
}

void TVostrel::Initialize() {
  // 1. General settings.
  Title.clear();
  Comment1.clear();
  Comment2.clear();
  Comment3.clear();
  Comment4.clear();
  ExtinctThr = ExplodeThr = 0.0;
  MaxDur = 1;
  MaxRep = 1;
  // 2. Catastrophes and density dependence.
  Cat1().Initialize();
  Cat2().Initialize();
  FCatastropheCorrelation = TCatastropheCorrelation::ccZero;
  ResetVRateTrendAfterCat = false;
  DDacting = DDactionType::Both;
  DDBasis = DDBasisType::AllStages;
  // 3. Through the setters, so that a loaded user library is released.
  SetPopSpecificDD(true);
  SetDDforAllPop(DDType::Exponential);
  // 4.
  Demog_Stoch = true;
  Distrib = DistType::LogNorm;
  WhenBelow = WhenBelowKind::Count;
  Override = false;
  CorrWithin = CorrWithinKind::FSK;
  DispCV = 0.0;
  DispersalDependsOnTargetPopK = false;
  // 5.
  TimeStepSize.clear();
  TimeStepUnits = "years";
  SexStructure = SexStructureType::OnlyFemale;
  FemaleStages = 1;
  MatingSystem = MatingSystemType::Monogamous;
  FemalesPerMale = MalesPerFemale = 2.0f;
  CVerror = 0.0;
  FirstTforRisk = 0;
  // With a name different from the current one, this frees any loaded library; with the same name
  // it returns at once, which is why FreeUserDll is also called below.
  SetUserDllFilename("");
  // 6. Spatial structure and matrices.
  Mig = Cor = TriFunctionType();
  RMig.Clear();
  Corr.Clear();
  for (Cube* cube : {&StMat, &SDevMat})
    for (MatrixX& m : *cube) m.fill(0.0);
  StInit.fill(0.0);
  // 7. Lists and matrix names.
  PopList.Clear();
  PopManList.Clear();
  Mult.fill(MultMatType());
  SDMult.fill(MultSdMType());
  Mult[1] = MultMatType{"default", 1.0f, 1.0f};
  SMI = 1;
  SMats = 1;
  SDMult[1].SDMName = "default";
  SDMats = 1;
  // 8. Stage defaults; catastrophe effects are multipliers, so 1 means no effect.
  for (MatrixR* m : {&CatEffMat, &Cat2EffMat, &CatEffNst, &Cat2EffNst, &StMig}) m->fill(1.0f);
  StWeight.fill(1.0f);
  for (int s = 1; s <= MaxStages(); ++s) InitializeStagePropType(uint32_t(s), StProp[std::size_t(s)]);
  InitializeStagePropType(0, StProp[0]);
  // 9. Counters and flags.
  VitalChange.fill(false);
  // Slot 0 stays false; every population slot starts marked as changed.
  for (int p = 1; p <= MaxPops(); ++p) VitalChange[std::size_t(p)] = true;
  Pops = 1;
  PopIndex = 1;
  // Besides setting the count, this resizes ConstraintsMatrix to 1 by 1, so the Fill below clears
  // a 1 by 1 matrix.
  SetStages(1);
  PoolVar = NegSurvCorr = false;
  StepSize = 1;
  // With 0, the loops in SetNPopManage delete every remaining entry and add none.
  SetNPopManage(0);
  PopManUsed = false;
  MigUsed = false;
  MatrixChanged.fill(false);
  // Marks slots 1 onward; slot 0 keeps the false set just before.
  SetAllMatrixChanged(true);
  Map_Migr = Mig_Filled = Map_Corr = Cor_Filled = false;
  DnLevelChanged = UpLevelChanged = false;
  ConstraintsMatrix.Fill(0.0);
  // 10. Temporal data, state, results, library and caches.
  KCapData.Clear();
  for (TTemporalChangeDataArray* list : {&RelFecData, &RelSurData, &RelVarData, &C1PrData, &C2PrData, &C1EffData, &C2EffData})
    list->Clear();
  KCapMax.Clear();
  InputChanged = false;
  State = StateType::NoData;
  InitializeResultDateTime();
  // Called whatever the setters above decided, so a reset always ends with a FreeUserDll call.
  FreeUserDll();
  ClearResults();
  ClearDispersalCache();
  ClearCatastropheCache();
}

// The working arrays and the results of a previous model must not survive a new one.
void TVostrel::ClearResults() {
  for (MatrixR* m : {&FinalSta, &FinalSta2}) m->fill(0.0f);
  for (MatrixI* m : {&FinalStaMin, &FinalStaMax}) m->fill(0);
  TotTime.Clear();
  TotTime2.Clear();
  MinTime.Clear();
  MaxTime.Clear();
  for (ArrayPtrR* v : {&Tot0Time, &Tot0Time2, &PopMinima, &PopMaxima, &PopTermina, &HarvMinima, &Min0Time, &Max0Time,
                       &TotOcc, &TotOcc2, &MinOcc, &MaxOcc, &TotHarv, &TotHarv2, &MinHarv, &MaxHarv})
    v->fill(0.0f);
  TMatr.fill(0.0);
  TSDMatr.fill(0.0);
  Nwhat.fill(0);
  SumHarv = SumHarv2 = MinSumHarv = MaxSumHarv = 0.0f;
  ResultSeed = 0;
  ExtinctTime.fill(0);
  ExplodeTime.fill(0);
  DnLevel = UpLevel = 0.0f;
  ClearAverageStageAbundances();
  ASApops = 0;
  Replication = 0;
}

namespace {
constexpr const char* kNoResultDate = "00/00/0000";
}  // namespace

void TVostrel::InitializeResultDateTime() {
  ResultDate = kNoResultDate;
  ResultTime = "00:00:00";
}

// False both for an empty date and for the placeholder that InitializeResultDateTime sets.
bool TVostrel::HasResultDate() const { return !ResultDate.str().empty() && ResultDate.str() != kNoResultDate; }

// ---- properties ----

void TVostrel::SetStages(int stages) {
  // Zero stages is accepted; the constraints matrix follows the count as a square matrix.
  if (stages < 0 || stages > MaxStages())
    throw ERangeError(Format("Number of stages (%d) must be between 0 and %d", {stages, MaxStages()}));
  FStages = stages;
  ConstraintsMatrix.SetRCSize(uint32_t(stages), uint32_t(stages));
}

void TVostrel::SetPopSpecificDD(bool value) {
  FPopSpecificDD = value;
  UpdateUserDll();
}

void TVostrel::SetDDforAllPop(DDType value) {
  FDDforAllPop = value;
  UpdateUserDll();
}

// Does nothing when the loaded state already matches the settings, so the setters may call it on
// every change.
void TVostrel::UpdateUserDll() {
  if (!HasUserDefinedDensityDependence()) {
    if (FDllLoaded) FreeUserDll();
  } else if (!FDllLoaded) {
    LoadUserDll();
  }
}

void TVostrel::SetCatastropheCorrelationStr(const std::string& text) {
  int i = CodeCatastropheCorrelation.Find(text);
  // The position in CodeCatastropheCorrelation becomes the enum value, so that list must keep the
  // enum's order.
  if (i < 0) throw EConvertError("Unknown catastrophe correlation \"" + text + "\"");
  FCatastropheCorrelation = TCatastropheCorrelation(i);
}

void TVostrel::SetFilename(const std::string& filename) {
  if (filename != FFilename) FFilename = filename;
}

void TVostrel::SetUserDllFilename(const std::string& filename) {
  // A name equal to the current one by SameText keeps the loaded library; a different name frees
  // the old library first and loads the new one only when user-defined density dependence is in
  // use.
  if (SameText(filename, FUserDllFilename)) return;
  if (FDllLoaded) FreeUserDll();
  FUserDllFilename = filename;
  if (HasUserDefinedDensityDependence()) LoadUserDll();
}

void TVostrel::SetNPopManage(int count) {
  // A negative count acts as 0; entries are removed from the end, deleting the last position one
  // at a time.
  count = std::max(count, 0);
  while (PopManList.Count() > count) PopManList.Delete(PopManList.Count());
  while (PopManList.Count() < count) PopManList.Add();
}

// Trailing empty lines are dropped and inner ones kept: "a", "", "b", "" gives "a\r\n\r\nb".
std::string TVostrel::Comment() const {
  const std::string* lines[] = {&Comment1, &Comment2, &Comment3, &Comment4};
  int last = 0;
  for (int i = 1; i <= 4; ++i)
    if (!lines[i - 1]->empty()) last = i;
  std::string text;
  for (int i = 1; i <= last; ++i) {
    if (i > 1) text += "\r\n";
    text += *lines[i - 1];
  }
  return text;
}

void TVostrel::SetComment(const std::string& text) {
  std::string* lines[] = {&Comment1, &Comment2, &Comment3, &Comment4};
  std::size_t pos = 0;
  for (std::string* line : lines) {
    if (pos > text.size()) {
      line->clear();
      continue;
    }
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    *line = text.substr(pos, end - pos);
    // A line ends with CR LF, LF or CR.
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

std::string TVostrel::DurationMsg() const {
  // A time step size that is not a number leaves just the count of steps, e.g. "50".
  if (!IsInternalNumber(TimeStepSize)) return std::to_string(MaxDur);
  double span = MaxDur * InternalStrToFloatDef(TimeStepSize, 0.0);
  return Format("%d time steps (%3.1f %s)", {MaxDur, span, TimeStepUnits});
}

std::string TVostrel::MatesStr(float value) {
  if (value < 0.0f) return "unlimited";
  // One significant digit, halves away from zero (2.5 gives 3.00), shown with two decimals.
  double rounded = 0;
  // Worked values: 0.047 has exponent -2, so round(4.7) / 100 gives 0.05; 47 has exponent 1, so
  // round(4.7) * 10 gives 50.00; 0 skips this block and shows 0.00.
  if (value > 0.0f) {
    const int exponent = int(std::floor(std::log10(double(value))));
    const double power = std::pow(10.0, std::abs(exponent));  // exact for the exponents of a float
    rounded = exponent < 0 ? std::round(double(value) * power) / power : std::round(double(value) / power) * power;
  }
  return FloatToStrFixed(rounded, 15, 2, Regional().DecimalSeparator);
}

const MatrixR& TVostrel::CatEffMats(int index) const {
  if (index == 1) return CatEffMat;
  if (index == 2) return Cat2EffMat;
  throw ERangeError(Format("GetCatEffMats: Catastrophe index (%d) out of range", {index}));
}

// The non-const overload reuses the const one, so the index check lives in one place.
MatrixR& TVostrel::CatEffMats(int index) { return const_cast<MatrixR&>(std::as_const(*this).CatEffMats(index)); }

const MatrixR& TVostrel::CatEffNsts(int index) const {
  if (index == 1) return CatEffNst;
  if (index == 2) return Cat2EffNst;
  throw ERangeError(Format("GetCatEffNsts: Catastrophe index (%d) out of range", {index}));
}

MatrixR& TVostrel::CatEffNsts(int index) { return const_cast<MatrixR&>(std::as_const(*this).CatEffNsts(index)); }

void TVostrel::SetAllMatrixChanged(bool value) {
  for (std::size_t k = 1; k < MatrixChanged.size(); ++k) MatrixChanged[k] = value;
}

void TVostrel::SetAllVitalChange(bool value) {
  // Only slots 1 to Pops change, and never past MaxMaxPops.
  for (int p = 1; p <= Pops && p <= MaxMaxPops; ++p) VitalChange[std::size_t(p)] = value;
}

TCatastrophe& TVostrel::Catastrophes(int index) {
  return const_cast<TCatastrophe&>(std::as_const(*this).Catastrophes(index));
}

const TCatastrophe& TVostrel::Catastrophes(int index) const {
  if (index < 1 || index > 2) throw ERangeError(Format("Catastrophe index (%d) out of range", {index}));
  // Indices 1 and 2 map to array positions 0 and 1.
  return FCatastrophes[std::size_t(index - 1)];
}

}  // namespace vostrel
