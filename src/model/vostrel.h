#pragma once
// TVostrel: the model record. It holds the whole model as the user gave it (general
// settings, populations, stages, stage and standard-deviation matrices, catastrophes,
// dispersal and correlation, management actions, sex structure),
// the working arrays that model preparation and the engine fill, and the results of the last
// simulation.
//
// Every array is allocated once, at the capacity given when the record is created, so that
// editing or loading a model never re-allocates. The program keeps one record; tests and
// parallel runs may create their own with smaller capacities. The caches of data files
// shared by populations and catastrophes (DispersalData, ProbabilityData, MultiplierData)
// belong to the record too, so that independent models never share them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/capacity.h"
#include "model/catastrophe.h"
#include "model/distance_function.h"
#include "model/double_matrix.h"
#include "model/pair_matrix.h"
#include "model/pop_man.h"
#include "model/population.h"
#include "model/rg_types.h"
#include "model/short_string.h"
#include "model/step_matrix.h"
#include "model/tri_pair_matrix.h"
#include "model/temporal_data.h"
#include "model/user_dll_types.h"
#include "util/indexed_arrays.h"
#include "util/run_reporter.h"

namespace vostrel {

class TUserLibrary;

// The stage matrices or the standard-deviation matrices, indexed 1..MaxMats.
using Cube = std::vector<MatrixX>;

// Average stage abundances of up to MaxASApops populations at up to MaxASAtime time points,
// per stage; all indices from 1.
class TAveStN {
 public:
  TAveStN() : FData(std::size_t(MaxASApops + 1) * (MaxASAtime + 1) * (MaxMaxStages + 1), 0.0) {}
  double& operator()(int pop, int time, int stage) { return FData[Offset(pop, time, stage)]; }
  double operator()(int pop, int time, int stage) const { return FData[Offset(pop, time, stage)]; }
  void Clear() { std::fill(FData.begin(), FData.end(), 0.0); }

 private:
  static std::size_t Offset(int pop, int time, int stage) {
    return (std::size_t(pop) * (MaxASAtime + 1) + std::size_t(time)) * (MaxMaxStages + 1) + std::size_t(stage);
  }
  std::vector<double> FData;
};

class TVostrel {
 public:
  // Allocates every array at the given capacity and initializes the default model. Raises
  // EOutOfMemory ("Not enough memory for ...") when an allocation fails, Exception ("Heap
  // error ...") for a shape beyond the storage bounds, and EAssertionFailed for a capacity
  // outside the fixed bounds.
  explicit TVostrel(const CapacityLimits& limits);
  TVostrel() : TVostrel(CurrentCapacity()) {}
  virtual ~TVostrel();
  TVostrel(const TVostrel&) = delete;
  TVostrel& operator=(const TVostrel&) = delete;

  // The default model: one population (created on first access), one stage, one stage matrix
  // and one st.dev. matrix named "default"; every array emptied, the caches cleared.
  virtual void Initialize();
  // The result date and time of a model without results are the zero date "00/00/0000"
  // "00:00:00", kept as the model file stores them; no text shows it.
  void InitializeResultDateTime();
  bool HasResultDate() const;
  void ClearAverageStageAbundances() { AveStN.Clear(); }

  // ---- capacity ----
  const CapacityLimits& Capacity() const { return FCapacity; }
  int MaxPops() const { return FCapacity.MaxPops; }
  int MaxStages() const { return FCapacity.MaxStages; }
  int MaxMats() const { return FCapacity.MaxMats; }
  int MaxMaxDur() const { return FCapacity.MaxMaxDur; }
  int MaxMaxRep() const { return FCapacity.MaxMaxRep; }
  int MaxPopMan() const { return FCapacity.MaxPopMan; }

  // ---- properties with rules ----
  int Stages() const { return FStages; }
  // Stores the count (0..MaxStages, else ERangeError) and resizes the constraints matrix.
  void SetStages(int stages);
  bool PopSpecificDD() const { return FPopSpecificDD; }
  void SetPopSpecificDD(bool value);
  DDType DDforAllPop() const { return FDDforAllPop; }
  void SetDDforAllPop(DDType value);
  TCatastropheCorrelation CatastropheCorrelation() const { return FCatastropheCorrelation; }
  void SetCatastropheCorrelation(TCatastropheCorrelation value) { FCatastropheCorrelation = value; }
  std::string CatastropheCorrelationStr() const { return CodeCatastropheCorrelation[FCatastropheCorrelation]; }
  // Case-insensitive; an unknown name raises "Unknown catastrophe correlation "NAME"".
  void SetCatastropheCorrelationStr(const std::string& text);
  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& filename);
  const std::string& UserDllFilename() const { return FUserDllFilename; }
  // A different name (ignoring case) releases the library, is stored, and is loaded when the
  // model has user-defined density dependence.
  void SetUserDllFilename(const std::string& filename);
  int NPopManage() const { return PopManList.Count(); }
  // Deletes actions from the end or appends default ones.
  void SetNPopManage(int count);
  bool Deterministic() const { return MaxRep <= 0; }
  // Comment1..Comment4 joined by CR LF up to the last non-empty one.
  std::string Comment() const;
  // The first four lines of the text; further lines are dropped.
  void SetComment(const std::string& text);
  // "N time steps (D UNITS)" when TimeStepSize is a number, else MaxDur alone.
  std::string DurationMsg() const;
  // "unlimited" for a negative value, else the value with two decimals.
  std::string FemalesPerMaleStr() const { return MatesStr(FemalesPerMale); }
  std::string MalesPerFemaleStr() const { return MatesStr(MalesPerFemale); }
  // Effect arrays of catastrophe 1 or 2; other indices raise ERangeError.
  MatrixR& CatEffMats(int index);
  MatrixR& CatEffNsts(int index);
  const MatrixR& CatEffMats(int index) const;
  const MatrixR& CatEffNsts(int index) const;
  void SetAllMatrixChanged(bool value);  // MatrixChanged[1..100]
  void SetAllVitalChange(bool value);    // VitalChange[1..Pops]
  TCatastrophe& Cat1() { return FCatastrophes[0]; }
  TCatastrophe& Cat2() { return FCatastrophes[1]; }
  const TCatastrophe& Cat1() const { return FCatastrophes[0]; }
  const TCatastrophe& Cat2() const { return FCatastrophes[1]; }
  // Catastrophe 1 or 2; other indices raise ERangeError.
  TCatastrophe& Catastrophes(int index);
  const TCatastrophe& Catastrophes(int index) const;

  // ---- user density-dependence library ----
  bool DllLoaded() const { return FDllLoaded; }
  // The file the loaded library was loaded from and the SHA-256 of what was loaded (empty
  // when none is loaded).
  const std::string& LoadedUserDllPath() const;
  const std::string& LoadedUserDllSha256() const;
  // The loaded library (null when none is), for a copy of the model.
  const std::shared_ptr<TUserLibrary>& LoadedUserDll() const { return FDll; }
  // From now on LoadUserDll takes `library` instead of loading a file: a copy of a model calls
  // the library its original checked and loaded, whatever the file holds now (null: load files
  // again).
  void ShareUserDll(std::shared_ptr<TUserLibrary> library) { FSharedDll = std::move(library); }
  TInitializeSimulationProc InitializeSimulation() const { return FInitializeSimulation; }
  TFinalizeSimulationProc FinalizeSimulation() const { return FFinalizeSimulation; }
  TComputeDensityDependenceProc ComputeDensityDependence() const { return FComputeDensityDependence; }
  const std::vector<TParameterInfo>& UserParameterInfos() const { return FUserParameterInfos; }
  // A copy of description index (0..count-1); raises when there are none or the index is out
  // of range.
  TParameterInfo UserParameterInfo(int index) const;
  static constexpr int UserParameterInfoLow() { return 0; }
  int UserParameterInfoHigh() const { return UserParameterCount() - 1; }
  int UserParameterCount() const { return int(FUserParameterInfos.size()); }
  void VerifyUserParameterInfo() const;
  void ClearUserDefinedParametersInfo() { FUserParameterInfos.clear(); }
  // Locates the library named by UserDllFilename (see UserDllSearchPath; a file that cannot be
  // found is asked for), loads it, fetches its entry points and parameter descriptions and
  // resets every population's user values to the defaults. False after a message (or when
  // nothing was asked, the user cancelled, or the library is not trusted and the user did not
  // consent; see user_library_consent.h). A library already loaded is a precondition error.
  // Messages go to the reporter (a run's, when a run loads the library).
  bool LoadUserDll(TRunReporter& reporter = DefaultRunReporter());
  // True when the file exists, loads and exports "ComputeDensityDependence"; false after a
  // message (an empty name gives no message). The file is released again in every case.
  static bool ValidateUserDll(const std::string& filename, TRunReporter& reporter = DefaultRunReporter());
  // Fills the descriptions from the library's "GetUserParametersInfo"; requires that the
  // library exports it. False (descriptions empty) without user-defined density dependence.
  bool LoadUserDefinedParametersInfo();
  // Releases the library if loaded; clears the loaded flag, the entry points and the
  // parameter descriptions.
  void FreeUserDll();
  bool HasUserDefinedDensityDependence() const {
    return FDDforAllPop == DDType::UserDefined && !FPopSpecificDD;
  }
  bool HasUserDefinedParametersFunction() const { return FDllLoaded && FGetUserDefinedParameters != nullptr; }
  bool HasUserDefinedParameters() const { return HasUserDefinedParametersFunction() && UserParameterCount() > 0; }
  // Checks every population's values against the descriptions; `change` moves values into
  // range, `warn` gives one information message about what was found.
  void ValidateUserParameters(bool warn, bool change, TRunReporter& reporter = DefaultRunReporter());

  // ---- queries ----
  DDType LocalDensityDependence(DDType popDensityDependence) const {
    return FPopSpecificDD ? popDensityDependence : FDDforAllPop;
  }
  // DDforAllPop, or with population-specific types the one all populations share (ddNull
  // when two differ).
  DDType AllPopsDensityDependence() const;
  int CatastrophesUsed() const;
  TInitialAbundancesState InitialAbundancesState() const;
  bool DispersalRatesAllZeroes() const;
  double TotalImmigrants(int pop) const;
  // The probability of a decline of the total abundance by at least `percent` percent of its
  // initial value (the sum of the initial abundances of the populations in the total) by the
  // end of the simulation: the fraction of replications whose final total is at most the
  // initial total times (100 - percent) / 100. -1 when the model holds no results or percent
  // is outside 0..100.
  double RiskOfPercentDecline(double percent) const;
  // Sum of the Stages x Stages entries of every st.dev. matrix some population uses.
  double SumOfUsedStdDevMatrixValues() const;
  // State := NoData and the run warning "Invalid input: ..." (with " (CODE)"), given to the
  // reporter of the run in progress (model preparation passes it).
  void InputError(const std::string& msg, TRunReporter& reporter = DefaultRunReporter());
  void InputError(const std::string& msg, int errorCode, TRunReporter& reporter = DefaultRunReporter());
  // ... followed by ": " and `why`, which says what is wrong and where.
  void InputError(const std::string& msg, int errorCode, const std::string& why, TRunReporter& reporter);
  std::vector<std::string> GetStageNames() const;
  std::vector<std::string> GetStageMatrixNames() const;
  std::vector<std::string> GetStdDevMatrixNames() const;

  // ---- caches of data files shared by populations and catastrophes ----
  void ClearDispersalCache() { DispersalData.Clear(); }
  void ClearCatastropheCache() {
    ProbabilityData.Clear();
    MultiplierData.Clear();
  }

 private:
  void AllocateAllMemory();
  void ClearResults();
  void UpdateUserDll();  // load or release the library after a density-dependence change
  static std::string MatesStr(float value);

  CapacityLimits FCapacity;
  int FStages = 0;
  bool FPopSpecificDD = true;
  DDType FDDforAllPop = DDType::Exponential;
  TCatastropheCorrelation FCatastropheCorrelation = TCatastropheCorrelation::ccZero;
  bool FDllLoaded = false;
  std::shared_ptr<TUserLibrary> FDll, FSharedDll;
  TInitializeSimulationProc FInitializeSimulation = nullptr;
  TFinalizeSimulationProc FFinalizeSimulation = nullptr;
  TComputeDensityDependenceProc FComputeDensityDependence = nullptr;
  TGetUserParametersInfoProc FGetUserDefinedParameters = nullptr;
  std::vector<TParameterInfo> FUserParameterInfos;
  std::string FFilename;
  std::string FUserDllFilename;
  std::array<TCatastrophe, 2> FCatastrophes;

 public:
  StateType State = StateType::NoData;
  bool InputChanged = false;  // the input changed after the last simulation

  // ---- general settings ----
  std::string Title;
  std::string Comment1, Comment2, Comment3, Comment4;
  int32_t MaxDur = 1;  // time steps to simulate
  int32_t MaxRep = 1;  // replications; 0 = deterministic
  double ExtinctThr = 0.0;
  double ExplodeThr = 0.0;
  DDactionType DDacting = DDactionType::Both;
  DDBasisType DDBasis = DDBasisType::AllStages;
  bool Demog_Stoch = true;
  DistType Distrib = DistType::LogNorm;
  bool ResetVRateTrendAfterCat = false;
  WhenBelowKind WhenBelow = WhenBelowKind::Count;
  bool Override = false;  // ignore constraints
  CorrWithinKind CorrWithin = CorrWithinKind::FSK;
  double DispCV = 0.0;
  bool DispersalDependsOnTargetPopK = false;
  std::string TimeStepSize;  // internal number format, may be empty
  std::string TimeStepUnits;
  SexStructureType SexStructure = SexStructureType::OnlyFemale;
  uint32_t FemaleStages = 1;
  MatingSystemType MatingSystem = MatingSystemType::Monogamous;
  float FemalesPerMale = 2.0f, MalesPerFemale = 2.0f;  // negative = unlimited
  double CVerror = 0.0;
  int32_t FirstTforRisk = 0;  // 0..1000

  // ---- spatial structure ----
  TriFunctionType Mig;   // dispersal-distance function
  TPairMatrix RMig;      // MaxPops x MaxPops dispersal rates; (i, j) is from j to i
  TriFunctionType Cor;   // correlation-distance function
  TTriPairMatrix Corr;   // MaxPops rows; row i holds populations 1..i

  // ---- stage structure and lists ----
  Cube StMat;    // stage matrices, each MaxStages x MaxStages
  Cube SDevMat;  // st.dev. matrices, same shape
  TCDoubleMatrix ConstraintsMatrix{0, 0};  // Stages x Stages
  TPopList PopList{*this};
  TPopManList PopManList;
  Vec1<MultMatType> Mult;     // 0..MaxMats
  Vec1<MultSdMType> SDMult;   // 0..MaxMats
  int SMats = 1, SDMats = 1;  // matrices in use
  Vec1<StagePropType> StProp;  // 0..MaxStages

  // ---- results of the last simulation ----
  TStepMatrix<float> TotTime, TotTime2;  // MaxPops x MaxMaxDur
  ArrayPtrR Tot0Time, Tot0Time2;
  ArrayPtrR PopMinima, PopMaxima, PopTermina, HarvMinima;  // MaxMaxRep
  TStepMatrix<int32_t> MinTime, MaxTime;                   // MaxPops x MaxMaxDur
  ArrayPtrR Min0Time, Max0Time, TotOcc, TotOcc2, MinOcc, MaxOcc, TotHarv, TotHarv2, MinHarv, MaxHarv;
  MatrixR FinalSta, FinalSta2;      // MaxPops x MaxStages
  MatrixI FinalStaMin, FinalStaMax;
  float SumHarv = 0.0f, SumHarv2 = 0.0f, MinSumHarv = 0.0f, MaxSumHarv = 0.0f;
  ShortString<20> ResultDate, ResultTime;
  uint32_t ResultSeed = 0;  // the run seed of the results; 0 when unknown (results read from a file)
  std::array<uint16_t, 52> ExtinctTime{}, ExplodeTime{};  // 1..51
  float DnLevel = 0.0f, UpLevel = 0.0f;
  uint8_t StepSize = 1;
  TAveStN AveStN;
  int ASApops = 0;  // populations held in AveStN
  int32_t Replication = 0;

  // ---- input arrays of the stage and population model ----
  MatrixX StInit;                  // MaxPops x MaxStages initial abundances
  MatrixR StMig;                   // 1 x MaxStages relative dispersal per stage
  MatrixR CatEffMat, Cat2EffMat;   // MaxStages x MaxStages vital-rate effects
  MatrixR CatEffNst, Cat2EffNst;   // 1 x MaxStages abundance effects
  bool PoolVar = false;
  bool NegSurvCorr = false;

  // ---- working arrays ----
  MatrixX TMatr, TSDMatr;  // MaxStages x MaxStages
  ArrayPtrR StWeight;      // MaxStages
  TTemporalChangeDataIArray KCapData;
  TTemporalChangeDataArray RelFecData, RelSurData, RelVarData, C1PrData, C2PrData, C1EffData, C2EffData;
  TElementIArray KCapMax;
  ArrayPtrI Nwhat;  // MaxPops

  // ---- data files shared by populations and catastrophes ----
  TTemporalChangeDataArray DispersalData;
  TTemporalProbabilityDataArray ProbabilityData;
  TTemporalChangeDataArray MultiplierData;

  // ---- counters and change flags ----
  int Pops = 1;      // populations in use
  int PopIndex = 1;  // population selected in the user interface
  bool Map_Migr = false, Map_Corr = false;
  bool Mig_Filled = false, Cor_Filled = false;
  bool MigUsed = false, PopManUsed = false;
  int SMI = 1;  // stage matrix selected in the user interface
  std::array<bool, MaxMaxPops + 1> VitalChange{};
  bool DnLevelChanged = false, UpLevelChanged = false;
  std::array<bool, MaxStMat + 1> MatrixChanged{};
};

}  // namespace vostrel
