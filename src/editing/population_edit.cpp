/*
 * Edits a working list of population copies: FList holds the copies, and FSources, kept in step
 * with it, holds for each copy the model number of the population it was duplicated from (0 for
 * loaded and added ones). Add, Duplicate, Delete, MoveUp and MoveDown change both vectors
 * together. FieldText and SetField read and check fields through a per-field rule, some rules
 * taken from the study parameter specs. Apply hands the list to ApplyPopulationList, prepares the
 * model and reloads the copies; the model's population list is written only there.
 */
#include "editing/population_edit.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "config/capacity.h"
#include "editing/dialog_preparation.h"
#include "editing/number_entry.h"
#include "model/population_list_edit.h"
#include "model/vostrel.h"
#include "scenario/scenario_parameter.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Text takes anything, Number takes a number or nothing, and NumberOrFile also keeps text that is
// not a number as a file name.
enum class Kind { Text, Number, NumberOrFile };

struct FieldRule {
  Kind kind;
  double min, max;
  const char* message;  // the refusal of an out-of-range number; nullptr: the range text
  bool whole = false;   // a fraction is refused too
};

// The largest 32-bit signed integer.
constexpr double kMaxWhole = 2147483647.0;
constexpr double kMaxCoordinate = 1.0e9;
constexpr double kMaxRate = 99999.0;

// A field that a study and a script also set follows the same rule as they do.
FieldRule StudyRule(const char* name, Kind kind, const char* message = nullptr) {
  // The name must be one FindParameterSpec finds, as the result is dereferenced without a test.
  const TParameterSpec& spec = *FindParameterSpec(name);
  return {kind, spec.Min, spec.Max, message, spec.Whole};
}

FieldRule RuleOf(TPopulationField field) {
  using F = TPopulationField;
  switch (field) {
    case F::Name: return {Kind::Text, 0, 0, nullptr};
    case F::XCoord:
    case F::YCoord: return {Kind::Number, -kMaxCoordinate, kMaxCoordinate, nullptr};
    // The range and wholeness come from the spec, so the field refuses what a study or script
    // would.
    case F::InitAbund: return StudyRule("N0", Kind::Number);
    case F::RelFec: return StudyRule("RelFec", Kind::NumberOrFile);
    case F::RelSur: return StudyRule("RelSur", Kind::NumberOrFile);
    case F::RelVarFec: return StudyRule("RelVarFec", Kind::NumberOrFile);
    case F::RelVarSur: return StudyRule("RelVarSur", Kind::NumberOrFile);
    case F::RelDisp: return {Kind::NumberOrFile, 0, kMaxRate, nullptr};
    case F::K: return StudyRule("K", Kind::Number);
    case F::KSD: return StudyRule("KSD", Kind::Number);
    case F::LocalThr:
    case F::Allee:
    case F::TargetPopK: return {Kind::Number, 0, kMaxWhole, nullptr};
    case F::MaxR: return StudyRule("Rmax", Kind::Number);
    case F::KChange: return {Kind::NumberOrFile, -kMaxWhole, kMaxWhole, nullptr};
    case F::DDMigr: return {Kind::Number, -kMaxRate, kMaxRate, nullptr};
    case F::Cat1Prob:
    case F::Cat2Prob:
      // Both catastrophes use the spec of the first one, so they share one range.
      return StudyRule("Cat1Prob", Kind::NumberOrFile,
                       "The catastrophe probability must be between 0 and 1, inclusive.");
    case F::Cat1Mult:
    case F::Cat2Mult:
      return StudyRule("Cat1Mult", Kind::NumberOrFile,
                       "The multiplier must be a number between 0 and 999999, inclusive.");
    case F::Cat1TimeSinceLast:
    case F::Cat2TimeSinceLast: return {Kind::Number, 0, kMaxWhole, nullptr};
  }
  // Reached only for a value outside the enumeration.
  return {Kind::Text, 0, 0, nullptr};
}

int CatastropheOf(TPopulationField field) {
  using F = TPopulationField;
  // 2 for the three Cat2 fields, 1 for every other field.
  return field == F::Cat2Prob || field == F::Cat2Mult || field == F::Cat2TimeSinceLast ? 2 : 1;
}

// The text fields that hold a text as typed (in the internal number format).
std::string* TextField(TPopulation& p, TPopulationField field) {
  using F = TPopulationField;
  switch (field) {
    case F::InitAbund: return &p.InitAbund;
    case F::RelFec: return &p.RelFecStr;
    case F::RelSur: return &p.RelSurStr;
    case F::LocalThr: return &p.LocalThrStr;
    case F::MaxR: return &p.MaxR;
    case F::K: return &p.K;
    case F::KSD: return &p.KSDStr;
    case F::KChange: return &p.KChangeSt;
    case F::Allee: return &p.Allee;
    case F::DDMigr: return &p.DD_Migr;
    case F::TargetPopK: return &p.TargetPopKStr;
    case F::RelVarFec: return &p.RelVarFecStr;
    case F::RelVarSur: return &p.RelVarSurStr;
    default: return nullptr;
  }
}

// A whole number is stored without decimals; others in the internal format.
std::string InternalNumberText(double value) {
  // E.g. 12.0 is stored as "12", 12.5 in the internal float form.
  return value == double(int64_t(value)) ? std::to_string(int64_t(value)) : InternalFullFloatToStr(value);
}

}  // namespace

TPopulationsEdit::TPopulationsEdit(TVostrel& model)
    : FModel(&model), FList(LoadPopulationCopies(model)), FSources(FList.size(), 0) {}

bool TPopulationsEdit::CanAdd() const { return Count() < FModel->MaxPops(); }

std::string TPopulationsEdit::CapacityNote() const {
  if (CanAdd()) return {};
  const int most = FModel->MaxPops();
  std::string note = "The model holds " + std::to_string(most) + " populations, the most this program allows";
  // The hint about raising the capacity appears only while the current limit is below MaxMaxPops.
  if (most < MaxMaxPops)
    note += ". To allow more, raise \"Population capacity\" in View > Options and start the program again, or start "
            "it with the option -POP=n (at most " + std::to_string(MaxMaxPops) + ")";
  return note + ".";
}

std::string TPopulationsEdit::UniqueName(const std::string& wanted) const {
  constexpr std::size_t kNameLength = 16;
  auto used = [this](const std::string& name) {
    return std::any_of(FList.begin(), FList.end(), [&](const TPopulation& p) { return p.Name.str() == name; });
  };
  // Names are cut to 16 characters and trimmed before the uniqueness test.
  const std::string name = Trim(wanted.substr(0, kNameLength));
  if (!used(name)) return name;
  // The base is shortened so base plus suffix fits in 16; e.g. "Pop 3" taken gives "Pop 3 #2",
  // then "Pop 3 #3".
  for (int n = 2;; ++n) {
    const std::string suffix = " #" + std::to_string(n);
    const std::string numbered = Trim(name.substr(0, kNameLength - suffix.size())) + suffix;
    if (!used(numbered)) return numbered;
  }
}

int TPopulationsEdit::Add() {
  if (!CanAdd()) return 0;
  TPopulation p(*FModel);
  p.InitializeUserDefinedParameters();
  p.Name = UniqueName("Pop " + std::to_string(Count() + 1));
  // Values that model preparation accepts under every density dependence type, so that Apply
  // right after Add has nothing to complain about; the user then gives the real ones.
  p.InitAbund = "0";
  p.MaxR = "1";
  p.K = "0";
  // Index 0 marks a population that the model does not have yet.
  p.SetIndex(0);
  FList.push_back(std::move(p));
  FSources.push_back(0);
  return Count();
}

std::string TPopulationsEdit::CopyName(const std::string& name) const {
  constexpr std::size_t kNameLength = 16;
  const std::string source = Trim(name), wanted = "Copy of " + source;
  // A short enough name goes through UniqueName, which may add " #n".
  if (wanted.size() <= kNameLength) return UniqueName(wanted);
  auto used = [this](const std::string& candidate) {
    return std::any_of(FList.begin(), FList.end(), [&](const TPopulation& p) { return p.Name.str() == candidate; });
  };
  // Cut to fit, the name may be taken, or read as the copy of another population ("Copy of
  // Patch 20" for a copy of "Patch 2000" beside "Patch 20"); a number would make it read as
  // another copy of the same one. The mark of the cut avoids both.
  const std::string plain = Trim(wanted.substr(0, kNameLength));
  // substr(8) drops "Copy of ", so the cut name is refused when it equals an existing name or
  // seems to copy one; e.g. "Patch 2000" beside "Patch 20" gives "Copy of Patch 2~".
  if (!used(plain) && !used(Trim(plain.substr(8)))) return plain;
  for (int n = 1;; ++n) {
    const std::string suffix = n == 1 ? "~" : "~" + std::to_string(n);
    const std::string cut = Trim(wanted.substr(0, kNameLength - suffix.size())) + suffix;
    if (!used(cut)) return cut;
  }
}

int TPopulationsEdit::Duplicate(int pop) {
  if (!CanAdd() || pop < 1 || pop > Count()) return 0;
  TPopulation copy = Item(pop);
  copy.Name = CopyName(Item(pop).Name.str());
  copy.SetIndex(0);
  // A copy of a copy takes the same initial abundances as the first copy.
  const uint32_t source = Item(pop).Index() ? Item(pop).Index() : FSources[std::size_t(pop - 1)];
  // The copy goes right after its source, and its position is returned.
  FList.insert(FList.begin() + pop, std::move(copy));
  FSources.insert(FSources.begin() + pop, source);
  return pop + 1;
}

std::string TPopulationsEdit::Delete(int pop) {
  if (!CanDelete(pop)) return {};
  // A population not yet in the model (index 0) can have no management action pointing at it.
  const int old = int(Item(pop).Index());
  if (old != 0) {
    for (int a = 1; a <= FModel->PopManList.Count(); ++a) {
      const TPopMan& action = FModel->PopManList.Item(a);
      // BegPop and EndPop hold model numbers, so they are compared with the model number, not the
      // list position.
      if (action.BegPop == old || action.EndPop == old)
        return "Cannot delete this population because population management action #" + std::to_string(a) +
               " refers to it.  Please change the referring population management action before deleting.";
    }
  }
  FList.erase(FList.begin() + (pop - 1));
  FSources.erase(FSources.begin() + (pop - 1));
  return {};
}

bool TPopulationsEdit::MoveUp(int pop) {
  if (pop < 2 || pop > Count()) return false;
  std::swap(FList[std::size_t(pop - 1)], FList[std::size_t(pop - 2)]);
  std::swap(FSources[std::size_t(pop - 1)], FSources[std::size_t(pop - 2)]);
  return true;
}

bool TPopulationsEdit::MoveDown(int pop) {
  if (pop < 1 || pop >= Count()) return false;
  std::swap(FList[std::size_t(pop - 1)], FList[std::size_t(pop)]);
  std::swap(FSources[std::size_t(pop - 1)], FSources[std::size_t(pop)]);
  return true;
}

std::string TPopulationsEdit::FieldText(int pop, TPopulationField field) const {
  using F = TPopulationField;
  // TextField takes a non-const population, hence the cast.
  TPopulation& p = const_cast<TPopulation&>(Item(pop));
  switch (field) {
    case F::Name: return p.Name.str();
    case F::XCoord: return RegionalNumberText(p.X_coord);
    case F::YCoord: return RegionalNumberText(p.Y_coord);
    case F::RelDisp: return FloatStrToSystemDecimalSeparatorStr(p.RelDispStr());
    case F::Cat1Prob:
    case F::Cat2Prob: return FloatStrToSystemDecimalSeparatorStr(p.Catastrophe(CatastropheOf(field)).ProbStr());
    case F::Cat1Mult:
    case F::Cat2Mult: return FloatStrToSystemDecimalSeparatorStr(p.Catastrophe(CatastropheOf(field)).MultiplierStr());
    case F::Cat1TimeSinceLast:
    case F::Cat2TimeSinceLast: return std::to_string(p.Catastrophe(CatastropheOf(field)).TimeSinceLast());
    default: return FloatStrToSystemDecimalSeparatorStr(*TextField(p, field));
  }
}

std::string TPopulationsEdit::SetField(int pop, TPopulationField field, const std::string& typed) {
  using F = TPopulationField;
  TPopulation& p = Item(pop);
  const FieldRule rule = RuleOf(field);
  // An untouched field keeps its value, not the shorter number shown.
  if (typed == FieldText(pop, field)) return {};
  if (field == F::Name) {
    // The name is only trimmed here; its length and uniqueness are not checked.
    p.Name = Trim(typed);
    return {};
  }
  const std::string text = Trim(typed);
  const std::optional<double> number = ReadRegionalNumber(text);
  if (number) {
    // The range is checked first, then wholeness; e.g. under a whole rule 2.5 is refused even
    // inside the range.
    if (*number < rule.min || *number > rule.max || (rule.whole && *number != double(int64_t(*number))))
      return rule.message ? rule.message : ValueRangeMessage(rule.min, rule.max);
  } else if (!text.empty() && rule.kind == Kind::Number) {
    return NotANumberMessage(text);
  }
  // A number is kept as typed, in the internal format; a file name as it is.
  const std::string stored = number ? FloatStrToPeriodDecimalSeperatorStr(text) : text;
  switch (field) {
    // Empty coordinate text stores 0.
    case F::XCoord: p.X_coord = float(number.value_or(0.0)); break;
    case F::YCoord: p.Y_coord = float(number.value_or(0.0)); break;
    case F::RelDisp: {
      // A dispersal file is read at once; one that cannot be read leaves the population as it was.
      const TPopulation before = p;
      try {
        p.SetRelDispStr(stored);
      } catch (const std::exception& e) {
        p = before;
        return e.what();
      }
      break;
    }
    case F::Cat1Prob:
    case F::Cat2Prob: p.Catastrophe(CatastropheOf(field)).SetProbStr(stored); break;
    case F::Cat1Mult:
    case F::Cat2Mult: p.Catastrophe(CatastropheOf(field)).SetMultiplierStr(stored); break;
    case F::Cat1TimeSinceLast:
    case F::Cat2TimeSinceLast:
      // These fields' rules do not demand whole numbers, so fractions are refused here; e.g. 3.5
      // is refused and empty text stores 0.
      if (number && *number != double(int64_t(*number))) return ValueRangeMessage(rule.min, rule.max);
      p.Catastrophe(CatastropheOf(field)).SetTimeSinceLast(uint32_t(number.value_or(0.0)));
      break;
    // Number fields store the normalized number (typed 100.0 becomes "100"); NumberOrFile fields
    // keep the typed text.
    default: *TextField(p, field) = number && rule.kind == Kind::Number ? InternalNumberText(*number) : stored; break;
  }
  return {};
}

std::string TPopulationsEdit::UserParameterText(int pop, int index) {
  const TParameterInfo info = FModel->UserParameterInfo(index);
  // The display uses the parameter's own number of decimals.
  return FloatToNiceStr(15, int(info.Decimals), Item(pop).UserDefined(uint32_t(index)));
}

std::string TPopulationsEdit::SetUserParameter(int pop, int index, const std::string& text) {
  // Text equal to what is shown leaves the value alone, so display rounding does not overwrite it.
  if (text == UserParameterText(pop, index)) return {};
  const TParameterInfo info = FModel->UserParameterInfo(index);
  const std::optional<double> number = ReadRegionalNumber(text);
  // Unlike the fields above, empty text is refused here.
  if (!number) return NotANumberMessage(Trim(text));
  if (*number < info.Minimum || *number > info.Maximum) return ValueRangeMessage(info.Minimum, info.Maximum);
  Item(pop).SetUserDefined(uint32_t(index), *number);
  return {};
}

bool TPopulationsEdit::Apply() {
  TVostrel& model = *FModel;
  // Counts, order (an index differing from its position) and names are compared here; other field
  // changes are seen through InputChanged.
  bool changed = Count() != model.Pops;
  for (int i = 1; i <= Count() && !changed; ++i)
    changed = Item(i).Index() != uint32_t(i) || Item(i).Name != model.PopList.Items(i).Name;
  const bool wasChanged = model.InputChanged;
  // Cleared so that any change ApplyPopulationList makes shows in InputChanged; its earlier value
  // is restored two lines down.
  model.InputChanged = false;
  ApplyPopulationList(model, FList, FSources);
  changed = changed || model.InputChanged;
  model.InputChanged = model.InputChanged || wasChanged;
  PrepareAfterEdit(model);
  // Reloaded so later edits start from the applied model, with its new numbering.
  FList = LoadPopulationCopies(model);
  FSources.assign(FList.size(), 0);  // the copies are the model's populations now
  return changed;
}

}  // namespace vostrel
