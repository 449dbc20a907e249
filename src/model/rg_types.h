#pragma once
// The model's enumerations, with the code tables the model file stores and the name tables
// the user sees, their conversions from text, and the small per-stage and per-matrix
// records (stage properties, matrix names and multipliers).
//
// A table is indexed by its enumeration: CodeDDType[DDType::Logistic] is "LO". Lookups by
// text ignore ASCII letter case.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/short_string.h"

namespace vostrel {

enum class DDType : uint8_t {
  Exponential, Logistic, Bevholt, Ceiling, ExAllee, LogAllee, BHAllee, CeAllee, UserDefined, ddNull
};
enum class DDBasisType : uint8_t { AllStages, SelectedStages, FecWeighted };
enum class SexStructureType : uint8_t { OnlyFemale, OnlyMale, AllIndividuals, TwoSexes };
enum class MatingSystemType : uint8_t { Monogamous, Polygynous, Polyandrous };
enum class DDactionType : uint8_t { Both, Fec, Surv, NullAct };
enum class DistType : uint8_t { Normal, LogNorm, NullDist };
enum class WhenBelowKind : uint8_t { Count, NoCount, Dead, NullBelow };
enum class CorrWithinKind : uint8_t { FSK, FSS, SSS, NullCorrW };
enum class CatKind : uint8_t { CatSingle, CatCorr, Whole, NullCat };
enum class TCatastropheEffect : uint8_t { Abund, Vital, CarCap, DispRates };
enum class TCatSpread : uint8_t { NotSpread, CarriedByDispersers, SpreadByVector };
enum class TCatastropheCorrelation : uint8_t { ccZero, ccMaxPositive, ccMaxNegative };
enum class StateType : uint8_t { NoData, InputD, SimResult };
enum class TYesNoPrompt : uint8_t { tyYes, tyNo, tyPrompt };
enum class TInitialAbundancesState : uint8_t { itNoZeroes, itAllZeroes, itSomeZeroes };

// Index of the first of count texts equal to text, ignoring case; -1 when there is none.
int FindText(const char* const* texts, std::size_t count, const std::string& text);

// A text table indexed by an enumeration (or by a Boolean).
template <class E, std::size_t N>
struct EnumTexts {
  std::array<const char*, N> texts;

  constexpr const char* operator[](E e) const { return texts[static_cast<std::size_t>(e)]; }
  static constexpr std::size_t size() { return N; }
  // Index of the first entry equal to text, ignoring case; -1 when there is none.
  int Find(const std::string& text) const { return FindText(texts.data(), N, text); }
};

inline constexpr EnumTexts<DDType, 10> CodeDDType{
    {"EX", "LO", "BH", "CE", "EA", "LA", "BA", "CA", "UD", "??"}};
inline constexpr EnumTexts<DDType, 10> NameDDType{
    {"Exponential", "Scramble", "Contest", "Ceiling", "Exponential-Allee", "Scramble-Allee",
     "Contest-Allee", "Ceiling-Allee", "User-defined", ""}};
inline constexpr EnumTexts<DDType, 10> NewCodeDDType = NameDDType;
inline constexpr EnumTexts<DDBasisType, 3> CodeDDBasisType{
    {"AllStages", "SelectedStages", "FecundityWeighted"}};
inline constexpr EnumTexts<SexStructureType, 4> CodeSexStructureType{
    {"OnlyFemale", "OnlyMale", "AllIndividuals", "TwoSexes"}};
// Shown in the main window.
inline constexpr EnumTexts<SexStructureType, 4> NameSexStructureType{
    {"only females", "only males ", "all individuals", "both males and females"}};
inline constexpr EnumTexts<MatingSystemType, 3> CodeMatingSystemType{
    {"Monogamous", "Polygynous", "Polyandrous"}};
inline constexpr EnumTexts<MatingSystemType, 3> NameMatingSystemType{
    {"monogamous", "polygynous", "polyandrous"}};
inline constexpr EnumTexts<DDactionType, 4> NameDDactionType{
    {"all vital rates", "fecundities", "survival rates", ""}};
inline constexpr EnumTexts<DistType, 3> NameDistrib{{"Normal", "Lognormal", ""}};
inline constexpr EnumTexts<WhenBelowKind, 4> NameWhenBelow{
    {"count in total", "don't count", "assume dead", ""}};
inline constexpr EnumTexts<CorrWithinKind, 4> NameCorrWithin{
    {"1 (F, S, K correlated)", "2 (F and S correlated)", "3 (F, S, K uncorrelated)", ""}};
inline constexpr EnumTexts<CatKind, 4> NameCatType{{"Local", "Correlated", "Regional", ""}};
inline constexpr EnumTexts<CatKind, 4> CodeCatKind{{"local", "correlated", "regional", ""}};
inline constexpr EnumTexts<TCatastropheEffect, 4> CodeStCatEffType{
    {"Abundances", "Vital Rates", "Carrying Capacities", "Dispersal Rates"}};
inline constexpr EnumTexts<TCatSpread, 3> CodeTCatSpread{
    {"not spread", "carried by dispersers", "spread by vector"}};
inline constexpr EnumTexts<TCatastropheCorrelation, 3> CodeCatastropheCorrelation{
    {"Zero", "MaxPositive", "MaxNegative"}};
inline constexpr EnumTexts<bool, 2> NameBoolean{{"No", "Yes"}};

// A set of catastrophe effects.
class TCatastropheEffects {
 public:
  constexpr TCatastropheEffects() = default;
  constexpr TCatastropheEffects(std::initializer_list<TCatastropheEffect> effects) {
    for (TCatastropheEffect e : effects) Include(e);
  }
  constexpr bool Contains(TCatastropheEffect e) const { return (bits_ & Bit(e)) != 0; }
  constexpr void Include(TCatastropheEffect e) { bits_ = uint8_t(bits_ | Bit(e)); }
  constexpr void Exclude(TCatastropheEffect e) { bits_ = uint8_t(bits_ & ~Bit(e)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TCatastropheEffects&) const = default;

 private:
  static constexpr uint8_t Bit(TCatastropheEffect e) { return uint8_t(1u << unsigned(e)); }
  uint8_t bits_ = 0;
};

inline constexpr TCatastropheEffect AllCatastropheEffects[] = {
    TCatastropheEffect::Abund, TCatastropheEffect::Vital, TCatastropheEffect::CarCap,
    TCatastropheEffect::DispRates};

// Properties of one stage.
struct StagePropType {
  ShortString<10> StName;
  ShortString<10> StMigStr;   // relative dispersal, internal number format
  ShortString<10> WeightStr;  // average weight, internal number format
  bool Exclude = false;       // excluded from total abundance
  bool BasisForDD = true;     // counts for density dependence with SelectedStages
  double Breeding = 1.0;      // proportion breeding (both sexes modelled)
  bool operator==(const StagePropType&) const = default;
};

// Name and multipliers of one stage matrix.
struct MultMatType {
  ShortString<10> MatName;
  float SurvMult = 0.0f;
  float FecMult = 0.0f;
};

// Name of one standard-deviation matrix.
struct MultSdMType {
  ShortString<10> SDMName;
};

// ---- conversions ----

// First NewCodeDDType entry equal to text (an empty text gives ddNull); no match gives
// Exponential.
DDType DecodeDDType(const std::string& text);
// CodeCatKind entry; no match gives CatSingle.
CatKind DecodeCatKind(const std::string& text);
// Raise EConvertError when the text names no member.
DDBasisType StrToDDBasisType(const std::string& text);
SexStructureType StrToSexStructureType(const std::string& text);
MatingSystemType StrToMatingSystemType(const std::string& text);
// The CodeStCatEffType names of the members in enumeration order, joined by ",".
std::string EncodeStCatEffType(TCatastropheEffects effects);
// Items separated by ","; leading blanks of an item are skipped; unknown items are ignored.
TCatastropheEffects DecodeStCatEffType(const std::string& text);
std::vector<std::string> CatKindsToDisplayStrings();
// Defaults of a stage: "Stage " + number (cut to 10 characters), dispersal and weight "1.0",
// not excluded, basis for density dependence, all of it breeding.
void InitializeStagePropType(uint32_t number, StagePropType& stage);

}  // namespace vostrel
