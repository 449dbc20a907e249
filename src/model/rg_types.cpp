/*
 * Converts texts from the model file into enumerations by searching the code tables, ignoring
 * case. Two failure policies apply: DecodeDDType and DecodeCatKind fall back to a default member,
 * while the StrTo functions raise EConvertError. A set of catastrophe effects is written as its
 * comma-joined code names and read back item by item, skipping unknown items.
 */
#include "model/rg_types.h"

#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

int FindText(const char* const* texts, std::size_t count, const std::string& text) {
  for (std::size_t i = 0; i < count; ++i)
    if (SameText(text, texts[i])) return int(i);
  return -1;
}

namespace {

// The member named by text in table, or a conversion error "Can't convert "TEXT" to WHAT".
template <class E, std::size_t N>
E Convert(const EnumTexts<E, N>& table, const std::string& text, const char* what) {
  int i = table.Find(text);
  if (i < 0) throw EConvertError("Can't convert \"" + text + "\" to " + what);
  // The cast relies on each table listing its texts in enumeration order.
  return E(i);
}

}  // namespace

DDType DecodeDDType(const std::string& text) {
  int i = NewCodeDDType.Find(text);
  // NewCodeDDType holds the display names, so "Scramble" gives Logistic. An empty text matches the
  // last entry and gives ddNull.
  return i < 0 ? DDType::Exponential : DDType(i);
}

CatKind DecodeCatKind(const std::string& text) {
  int i = CodeCatKind.Find(text);
  // As with DDType, an empty text matches the final "" entry and gives NullCat.
  return i < 0 ? CatKind::CatSingle : CatKind(i);
}

DDBasisType StrToDDBasisType(const std::string& text) {
  return Convert(CodeDDBasisType, text, "density dependence basis type");
}

SexStructureType StrToSexStructureType(const std::string& text) {
  return Convert(CodeSexStructureType, text, "sex structure type");
}

MatingSystemType StrToMatingSystemType(const std::string& text) {
  return Convert(CodeMatingSystemType, text, "mating system type");
}

std::string EncodeStCatEffType(TCatastropheEffects effects) {
  std::string text;
  // The output follows enumeration order, not insertion order: {CarCap, Abund} gives
  // "Abundances,Carrying Capacities".
  for (TCatastropheEffect e : AllCatastropheEffects) {
    if (!effects.Contains(e)) continue;
    if (!text.empty()) text += ",";
    text += CodeStCatEffType[e];
  }
  return text;
}

TCatastropheEffects DecodeStCatEffType(const std::string& text) {
  TCatastropheEffects effects;
  std::string rest = text;
  while (!rest.empty()) {
    std::string item = GetNextWord(rest, ',', true);
    int i = CodeStCatEffType.Find(item);
    // Unknown items are skipped: "Abundances, Foo" gives just {Abund}.
    if (i >= 0) effects.Include(TCatastropheEffect(i));
  }
  return effects;
}

std::vector<std::string> CatKindsToDisplayStrings() {
  // NullCat is left out, so only the three real kinds are offered.
  return {NameCatType[CatKind::CatSingle], NameCatType[CatKind::CatCorr], NameCatType[CatKind::Whole]};
}

void InitializeStagePropType(uint32_t number, StagePropType& stage) {
  stage.StName = "Stage " + std::to_string(number);
  stage.StMigStr = "1.0";
  stage.WeightStr = "1.0";
  stage.Exclude = false;
  stage.BasisForDD = true;
  stage.Breeding = 1.0;
}

}  // namespace vostrel
