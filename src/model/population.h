#pragma once
// TPopulation: one population (habitat patch) of the model, and TPopList, the model's list
// of them. A population keeps the user's input as texts, exactly as typed or read, because
// many of them are either a number or the name of a data file; model preparation turns them
// into the numeric fields of the same object. It also holds its local settings of the two
// catastrophes, its user-defined parameters and a few per-population results.
//
// Relative dispersal may come from a file, which is loaded into the model's DispersalData
// cache and shared by every population that names it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/catastrophe.h"
#include "model/rg_types.h"
#include "model/short_string.h"

namespace vostrel {

class TVostrel;

// TPopulation::LocalExtRisk of results that do not hold it.
inline constexpr float kLocalExtRiskUnknown = -1.0f;

class TPopulation {
 public:
  // Created with the defaults of Initialize.
  explicit TPopulation(TVostrel& model);

  // Clear, then user parameters at their defaults, included in the totals, catastrophe
  // settings multiplier "1" and probability "0", relative rates "1", matrices 1, dispersal
  // "1.0".
  void Initialize();
  // Everything empty or 0: no user values, no name, empty texts, Exponential, static dispersal
  // 0, not in the totals, matrices 0, catastrophe settings re-initialized.
  void Clear();
  // Copies every field, the user values and both catastrophe settings included.
  void AssignFrom(const TPopulation& other) {
    if (this != &other) *this = other;
  }
  void Clone(const TPopulation& source) { AssignFrom(source); }
  std::unique_ptr<TPopulation> CloneSelf() const { return std::make_unique<TPopulation>(*this); }

  TVostrel& Model() const { return *FVostrelModel; }
  // The position the population had in the model when an editing list was loaded (0 for a
  // population added or duplicated in the list).
  uint32_t Index() const { return FIndex; }
  void SetIndex(uint32_t index) { FIndex = index; }

  // InitAbund in the internal format (0 when not a number), rounded to the nearest whole
  // number, halves to the even neighbour, and held within the abundance cap.
  int32_t InitAbundValue() const;
  std::string DensityDependenceTypeStr() const { return NameDDType[DensDep]; }

  // Relative dispersal: a number (static) or the name of a dispersal file.
  const std::string& RelDispStr() const { return FDispersalStr; }
  void SetRelDispStr(const std::string& text);
  bool RelDispIsStatic() const { return FDispersalIsStatic; }
  double RelDispValue() const { return FDispersal; }  // the number; -1 for a file
  uint32_t DispersalFileNo() const { return FDispersalFileNo; }
  // The static number, or the file's value for the time step and column (the target
  // population), loading the file first when needed.
  float RelDisp(uint32_t timestep, uint32_t stage);
  // The same on a population of a prepared model: never loads; a dispersal file that is not
  // in the model's cache raises EAssertionFailed.
  float RelDisp(uint32_t timestep, uint32_t stage) const;
  // Nothing when static; else the file (a path relative to the folder of modelFilename)
  // is found in or added to the model's dispersal cache.
  void LoadDispersalData(const std::string& modelFilename);

  // User-defined parameter values, index from 0. Reading extends a short array to the model's
  // parameter count with the defaults (an index beyond that raises ERangeError); writing
  // extends it with zeros up to the index.
  double UserDefined(uint32_t index);
  void SetUserDefined(uint32_t index, double value);
  static constexpr int UserDefinedLow() { return 0; }
  int UserDefinedHigh() const { return int(FUserDefined.size()) - 1; }
  const std::vector<double>& UserDefinedValues() const { return FUserDefined; }
  // One value per parameter of the model, each at its default; none without parameters.
  void InitializeUserDefinedParameters();
  // The values' texts as the model file gave them. While no library describes the parameters
  // (it was not loaded), a value still equal to its text is written back as that text, so a
  // model saved without its library keeps its figures.
  std::vector<std::string> UserDefinedTexts;

  // Catastrophe setting 1 or 2; other indices raise ERangeError.
  TCatastrophe& Catastrophe(int index);
  const TCatastrophe& Catastrophe(int index) const;
  TCatastrophe& Cat1() { return FCatastrophes[0]; }
  TCatastrophe& Cat2() { return FCatastrophes[1]; }
  const TCatastrophe& Cat1() const { return FCatastrophes[0]; }
  const TCatastrophe& Cat2() const { return FCatastrophes[1]; }

 public:
  ShortString<16> Name;
  DDType DensDep = DDType::Exponential;
  float X_coord = 0.0f, Y_coord = 0.0f;
  std::string InitAbund, MaxR, K, KSDStr, Allee, KChangeSt;
  std::string RelFecStr, RelSurStr, RelVarFecStr, RelVarSurStr;
  std::string LocalThrStr, DD_Migr, TargetPopKStr;
  bool Sum = false;      // included in the totals
  int32_t Matrix = 0;    // stage matrix used
  int32_t SDMatrix = 0;  // st.dev. matrix used
  // Numeric forms, filled by model preparation.
  int32_t InitN = 0;
  float R = 0.0f;
  double Multiplier1 = 0.0;
  float RMigInc = 0.0f;
  float TargetPopK = 0.0f;
  float KCap = 0.0f, KChange = 0.0f, RelFec = 0.0f, RelSur = 0.0f, KSD = 0.0f, RelVarFec = 0.0f,
        RelVarSur = 0.0f;
  uint32_t KCapFileNo = 0, RelFFileNo = 0, RelSFileNo = 0, RelFVarFileNo = 0, RelSVarFileNo = 0;
  float R_Allee = 0.0f;
  // Per-population results.
  float LocalOcc = 0.0f, LocalOcc2 = 0.0f, MinLocOcc = 0.0f, MaxLocOcc = 0.0f;
  float TotYrBelow = 0.0f, TotYrBelow2 = 0.0f, MinYrBelow = 0.0f, MaxYrBelow = 0.0f;
  // The share of replications that ended with the population at or below its local threshold
  // (0..1). Held in memory only: the model file does not store it, so results read from a file
  // have kLocalExtRiskUnknown.
  float LocalExtRisk = kLocalExtRiskUnknown;

 private:
  std::vector<double> FUserDefined;
  TVostrel* FVostrelModel;  // not owned
  uint32_t FIndex = 0;
  std::string FDispersalStr;
  bool FDispersalIsStatic = true;
  double FDispersal = 0.0;
  uint32_t FDispersalFileNo = 0;
  std::array<TCatastrophe, 2> FCatastrophes;
};

// The model's populations, numbered from 1. Reading an item beyond the end creates the
// missing populations, named "Pop " and their number.
class TPopList {
 public:
  explicit TPopList(TVostrel& model) : FVostrelModel(&model) {}
  TPopList(const TPopList&) = delete;
  TPopList& operator=(const TPopList&) = delete;

  // Index below 1 raises "TPopList.GetItems: Index (%d) < 1".
  TPopulation& Items(int index);
  TPopulation& operator[](int index) { return Items(index); }
  // An existing population (no growth); an index outside 1..Count raises ERangeError.
  const TPopulation& Item(int index) const;

  // Takes ownership; returns the new count.
  int Add(std::unique_ptr<TPopulation> population);
  void Delete(int index);  // closes the gap
  void Clear() { FItems.clear(); }
  static constexpr int FirstIndex() { return 1; }
  int LastIndex() const { return Count(); }
  int Count() const { return int(FItems.size()); }
  int Size() const { return Count(); }
  // Deletes from the end or appends default (unnamed) populations.
  void SetSize(int size);

 private:
  TVostrel* FVostrelModel;
  std::vector<std::unique_ptr<TPopulation>> FItems;
};

}  // namespace vostrel
