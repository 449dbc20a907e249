#pragma once
// TCatastrophe: one catastrophe setting. The model holds two (what the catastrophe is: name,
// kind, effects, spread, and for a regional catastrophe its probability); every population
// holds two more (its local probability, multiplier and time since the last occurrence).
//
// A probability or multiplier is entered as a text that is either a number in the internal
// format or the name of a data file beside the model file. Files are loaded into the owning
// model's shared caches (ProbabilityData, MultiplierData), once per file name, and the
// setting keeps the index of its entry.

#include <cstdint>
#include <string>

#include "model/distance_function.h"
#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TPopulation;
class TPopList;
class TTemporalProbabilityData;
class TTemporalChangeData;

class TCatastrophe {
 public:
  // A catastrophe always belongs to a model: it locates its data files beside the model file
  // and keeps them in the model's caches.
  explicit TCatastrophe(TVostrel& model);
  TCatastrophe() = delete;

  // Name empty, kind local, no effects, probability static 0 and no file, not spread,
  // infection 0, vector function zero, time since last 0, not ignored. The multiplier settings
  // are left as they are.
  void Initialize();
  // Copies every setting (file numbers, vector function, time since last, Ignore included);
  // assigning an object to itself is a programming error.
  void AssignFrom(const TCatastrophe& other);

  TVostrel& Model() const { return *FVostrelModel; }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  CatKind CatType() const { return FCatType; }
  void SetCatType(CatKind kind) { FCatType = kind; }
  TCatastropheEffects Effect() const { return FEffect; }
  void SetEffect(TCatastropheEffects effect) { FEffect = effect; }
  // Display names of the effects joined by ", ".
  std::string AffectsStr() const;
  bool IsLocal() const { return FCatType == CatKind::CatSingle || FCatType == CatKind::CatCorr; }

  const std::string& ProbStr() const { return FProbabilityStr; }
  void SetProbStr(const std::string& text);
  bool ProbabilityIsStatic() const { return FProbabilityIsStatic; }
  uint32_t ProbabilityFileNo() const { return FProbabilityFileNo; }
  const std::string& MultiplierStr() const { return FMultiplierStr; }
  void SetMultiplierStr(const std::string& text);
  bool MultiplierIsStatic() const { return FMultiplierIsStatic; }
  uint32_t MultiplierFileNo() const { return FMultiplierFileNo; }

  TCatSpread Spread() const { return FSpread; }
  void SetSpread(TCatSpread spread) { FSpread = spread; }
  double InfectionPerDisp() const { return FInfectionPerDisp; }
  void SetInfectionPerDisp(double value) { FInfectionPerDisp = value; }
  const TriFunctionType& VectorProbDistFunc() const { return FVectorProbDistFunc; }
  void SetVectorProbDistFunc(const TriFunctionType& f) { FVectorProbDistFunc = f; }
  uint32_t TimeSinceLast() const { return FTimeSinceLast; }
  void SetTimeSinceLast(uint32_t t) { FTimeSinceLast = t; }
  bool Ignore() const { return FIgnore; }
  void SetIgnore(bool ignore) { FIgnore = ignore; }

  // Probability t (>= 1) time steps after the last occurrence: 0 when ignored, the number when
  // static, else the probability file's value (loading the file on first use).
  float GetProbSinceLast(uint32_t t);
  // Factor at time step t (>= 1) of the run: 1 when ignored or static, else the file's value.
  float GetProbSinceTime0(uint32_t t);
  // Multiplier at t time steps after the last occurrence for a stage.
  float GetMultiplier(uint32_t t, uint32_t stage);
  // Entries 1..stages of `multipliers` (resized to stages when smaller) get the multiplier of
  // each stage; no allocation when the vector is large enough.
  void GetMultipliers(uint32_t t, uint32_t stages, ArrayPtrR& multipliers);
  // The same lookups on a setting of a prepared model, which never load: a file the setting
  // names must be in the model's cache already (model preparation loads it), else
  // EAssertionFailed. A run reads the model through these.
  float GetProbSinceLast(uint32_t t) const;
  float GetProbSinceTime0(uint32_t t) const;
  float GetMultiplier(uint32_t t, uint32_t stage) const;

  // Load the named file into the model's cache (reusing an entry already loaded under that
  // name) for a setting that is not static. The file is the text taken as a path relative to
  // the folder of modelFilename (an absolute text is taken as it is).
  void LoadProbabilityData(const std::string& modelFilename);
  void LoadMultiplierData(const std::string& modelFilename);

  // Static: the value is 0; file: the product of its two probabilities is 0 at every time.
  bool ProbabilityIsZero();
  // GetProbSinceLast and ProbabilityIsZero for readers of a prepared model, whose probability
  // files model preparation has loaded: nothing is loaded here, and a file that is not
  // loaded reads as a probability of 0.
  float LoadedProbSinceLast(uint32_t t) const;
  bool LoadedProbabilityIsZero() const;
  // Static: the value differs from 1; file: no value in it equals 1.
  bool MultiplierIsNotOne();

  // For the model's catastrophe `which` (1 or 2): whether it is in use. Only static
  // probabilities are read, so no file needs to be loaded.
  bool IsUsed(const TPopList& popList, int which) const;
  // The run is stochastic, the catastrophe affects vital rates and the population's density
  // dependence is scramble or contest (with or without Allee effect); for a regional
  // catastrophe, when that holds for any population of the model.
  bool DensityDependenceConflict(const TPopulation& population) const;

  // Editability of the settings of catastrophe `which` of the model for a population (the
  // catastrophe dialogs and the model summary use these). `populationIndex` is the
  // population's number (from 1). A multiplier's editability reads the probability at one
  // time step: the form for a model that may change loads a probability file on first use,
  // the const form reads it as LoadedProbSinceLast does (a file not loaded reads as 0).
  static bool ProbabilityIsEditable(const TVostrel& model, int which, const TPopulation& population);
  static bool MultiplierIsEditable(TVostrel& model, int which, TPopulation& population);
  static bool MultiplierIsEditable(const TVostrel& model, int which, const TPopulation& population);
  static bool TimeSinceLastIsEditable(const TVostrel& model, int which, int populationIndex);

 private:
  // Classification shared by the probability and multiplier texts.
  struct Setting {
    std::string& text;
    bool& isStatic;
    double& value;
    uint32_t& fileNo;
  };
  static void SetSettingText(Setting s, const std::string& text);
  // The loaded file of a setting that is not static, loading it first when needed.
  TTemporalProbabilityData& ProbabilityTable();
  const TTemporalProbabilityData* LoadedProbabilityTable() const;  // nullptr: not loaded
  TTemporalChangeData& MultiplierTable();
  // The loaded file of a setting that is not static; never loads (a file preparation did not
  // load is an error).
  const TTemporalProbabilityData& RequiredProbabilityTable() const;
  const TTemporalChangeData& RequiredMultiplierTable() const;

  TVostrel* FVostrelModel;
  std::string FName;
  CatKind FCatType = CatKind::CatSingle;
  TCatastropheEffects FEffect;
  std::string FProbabilityStr;
  bool FProbabilityIsStatic = true;
  double FProbability = 0.0;
  uint32_t FProbabilityFileNo = 0;
  std::string FMultiplierStr;
  bool FMultiplierIsStatic = true;
  double FMultiplier = 0.0;
  uint32_t FMultiplierFileNo = 0;
  TCatSpread FSpread = TCatSpread::NotSpread;
  double FInfectionPerDisp = 0.0;
  TriFunctionType FVectorProbDistFunc;
  uint32_t FTimeSinceLast = 0;
  bool FIgnore = false;
};

// Spread codes, compared case-insensitively after trimming; an empty text gives NotSpread.
// StrToTCatSpread warns about an unknown text ("Unknown catastrophe spread type ...") and
// gives NotSpread; DecodeTCatSpread gives NotSpread silently.
TCatSpread StrToTCatSpread(const std::string& text);
TCatSpread DecodeTCatSpread(const std::string& text);

}  // namespace vostrel
