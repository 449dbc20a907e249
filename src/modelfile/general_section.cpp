#include "modelfile/general_section.h"

#include <algorithm>

#include "model/distance_function.h"
#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "util/output.h"

namespace vostrel {

namespace {

// Line 7: empty, not a number or negative gives 0; above the capacity the capacity, with a
// warning.
int32_t ReplicationsFromText(const std::string& text, int32_t capacity) {
  double v = 0.0;
  if (!ReadNumber(text, v) || v < 0.0) return 0;
  // The capacity is compared as a double, so 1000.4 with a capacity of 1000 is cut to 1000 with
  // the warning.
  if (v > capacity) {
    WinComplain("Changing number of replications to " + IntStr(capacity));
    return capacity;
  }
  // A value within range is rounded half to even, so 10.5 gives 10 and 11.5 gives 12.
  return int32_t(RoundHalfEven(v));
}

// Line 8: empty, not a number or below 1 gives 1; above the capacity the capacity, with a
// warning.
int32_t DurationFromText(const std::string& text, int32_t capacity) {
  double v = 0.0;
  // The test against 1 also catches 0.4, which would otherwise round to zero time steps.
  if (!ReadNumber(text, v) || v < 1.0) return 1;
  if (v > capacity) {
    WinComplain("Changing duration to " + IntStr(capacity));
    return capacity;
  }
  return int32_t(RoundHalfEven(v));
}

// The stage count of line 10, checked once the general part is read; `where` is where line 10
// was read.
void SetStageCount(TVostrel& model, const std::string& text, const std::string& where) {
  int32_t stages = 0;
  bool isInteger = ReadInteger(text, stages);
  if (isInteger && stages >= 1 && stages <= model.MaxStages()) {
    model.SetStages(stages);
    return;
  }
  model.SetStages(1);
  // Only a whole number above the maximum reports too many stages; a non-number, zero or a
  // negative such as "abc", "0" or "-2" reports an invalid count.
  const std::string message = isInteger && stages > model.MaxStages() ? "Too many Stages" : "Invalid Number of Stages";
  throw EModelFileError(message + " (" + where + ")", kReadModelError, true);
}

// Name (when present), probability, extent, effects (from 0.4), then spread, infection per
// disperser and vector function (from 3.4).
void ReadCatastrophe(TModelFileLines& in, TCatastrophe& cat, bool hasName, bool keep) {
  if (hasName) {
    std::string name = in.Next();
    if (keep) cat.SetName(name);
  }
  std::string probability = in.Next();
  if (keep) cat.SetProbStr(probability);
  std::string extent = in.Next();
  if (keep) cat.SetCatType(GetCat(extent));
  // Files before version 0.4 hold no effects line, so a kept catastrophe then affects abundances
  // only.
  if (in.From(4)) {
    std::string effects = in.Next();
    if (keep) cat.SetEffect(GetCatAct(effects));
  } else if (keep) {
    cat.SetEffect({TCatastropheEffect::Abund});
  }
  // Before version 3.4 the spread, infection and vector lines are absent, and the catastrophe
  // keeps the values it already held.
  if (!in.From(34)) return;
  std::string spread = in.Next();
  std::string infection = in.Next();
  std::string vector = in.Next();
  // All three lines are consumed before keep is checked, so a skipped catastrophe still leaves the
  // reader after its last line.
  if (!keep) return;
  cat.SetSpread(StrToTCatSpread(spread));
  double v = 0.0;
  // An infection value that is not a number leaves the previous setting in place.
  if (ReadNumber(infection, v)) cat.SetInfectionPerDisp(v);
  cat.SetVectorProbDistFunc(LoadTriFunctionTypeFromTextFile(vector));
}

// The name and the version 3.4 lines are always written, so a saved file has the newest layout
// whatever version was read.
void WriteCatastrophe(TextFileWriter& out, const TCatastrophe& cat) {
  out.WriteLine(cat.Name());
  out.WriteLine(cat.ProbStr());
  out.WriteLine(NameCatType[cat.CatType()]);
  out.WriteLine(EncodeStCatEffType(cat.Effect()));
  out.WriteLine(CodeTCatSpread[cat.Spread()]);
  out.WriteLine(StoredValueText(cat.InfectionPerDisp(), 5, 4));
  out.WriteLine(SaveTriFunctionTypeToTextFile(cat.VectorProbDistFunc()));
}

// Line 25: the trend reset and, when present, the correlation of the two catastrophes.
void ReadTrendResetAndCorrelation(const std::string& line, TVostrel& model) {
  std::string rest = line;
  // The first field is the trend reset; an absent or blank second field keeps the current
  // catastrophe correlation.
  model.ResetVRateTrendAfterCat = StrToBool(Trim(Parse(rest)));
  std::string correlation = Trim(Parse(rest));
  if (!correlation.empty()) model.SetCatastropheCorrelationStr(correlation);
}

// Line 27: the distribution, then "PoolVar", "NegSurvCorr" or "0".
void ReadDistribution(const std::string& line, TVostrel& model) {
  // Both options are cleared first, so a line without an option, or with "0", leaves neither one
  // set.
  model.PoolVar = model.NegSurvCorr = false;
  std::size_t comma = line.find(',');
  model.Distrib = GetDistr(line.substr(0, comma));
  // Without a comma the option counts as "0"; only the option's first letter is looked at, so
  // "Pool" means PoolVar.
  std::string option = comma == std::string::npos ? "0" : LeftTrim(line.substr(comma + 1));
  char c = option.empty() ? '\0' : option[0];
  if (c == 'N' || c == 'n') model.NegSurvCorr = true;
  if (c == 'P' || c == 'p') model.PoolVar = true;
}

std::string DistributionText(const TVostrel& model) {
  // PoolVar wins when both are set, so reading back a saved file gives only PoolVar.
  const char* option = model.PoolVar ? "PoolVar" : model.NegSurvCorr ? "NegSurvCorr" : "0";
  return std::string(NameDistrib[model.Distrib]) + "," + option;
}

// Lines 38-42: sex structure, female stages, mating system and mates; kept by a stage import.
void ReadSexStructure(TModelFileLines& in, TVostrel& model) {
  model.SexStructure = StrToSexStructureType(Trim(in.Next()));
  int32_t femaleStages = 1;
  // A missing or non-integer count becomes 1, while a negative count fails the read.
  if (!ReadInteger(in.Next(), femaleStages)) femaleStages = 1;
  if (femaleStages < 0) in.Fail("the number of female stages cannot be negative");
  model.FemaleStages = uint32_t(femaleStages);
  model.MatingSystem = StrToMatingSystemType(Trim(in.Next()));
  for (float* mates : {&model.FemalesPerMale, &model.MalesPerFemale}) {
    double v = 2.0;
    // Each ratio defaults to 2 when its line is not a number.
    if (!ReadNumber(in.Next(), v)) v = 2.0;
    *mates = float(v);
  }
}

}  // namespace

void ReadGeneralSection(TModelFileLines& in, TVostrel& model, bool stageOnly) {
  const bool keep = !stageOnly;
  in.SetSection(kMsgInputData);
  std::string line = in.Next();
  if (keep) model.Title = line;
  for (std::string* comment : {&model.Comment1, &model.Comment2, &model.Comment3, &model.Comment4}) {
    line = in.Next();
    if (keep) *comment = line;
  }
  line = in.Next();
  if (keep) model.MaxRep = ReplicationsFromText(line, model.MaxMaxRep());
  line = in.Next();
  if (keep) model.MaxDur = DurationFromText(line, model.MaxMaxDur());
  line = in.Next();
  if (keep) model.Demog_Stoch = GetBoolean(line);

  // Line 10: the stage count, a blank, the constraints switch.
  line = in.Next();
  const std::string stageCountWhere = in.Where();
  std::size_t blank = line.find(' ');
  std::string stageCount = line.substr(0, blank);
  std::string overrideText = blank == std::string::npos ? std::string() : LeftTrim(line.substr(blank + 1));
  // The constraints switch is read even with stageOnly; a line with nothing after the count means
  // the switch is off.
  model.Override = !overrideText.empty() && GetBoolean(overrideText);

  // From version 2.2 there are two catastrophes, each with a name line; older files hold one
  // catastrophe without a name.
  ReadCatastrophe(in, model.Cat1(), in.From(22), keep);
  if (in.From(22)) ReadCatastrophe(in, model.Cat2(), true, keep);
  if (in.From(34)) {
    line = in.Next();
    if (keep) ReadTrendResetAndCorrelation(line, model);
  }
  line = in.Next();
  if (keep) model.DDacting = GetDDAct(line);
  line = in.Next();
  if (keep) ReadDistribution(line, model);
  if (in.From(22)) {
    line = in.Next();
    double cv = 0.0;
    // The dispersal CV is clamped: 1.7 becomes 1, and a negative value or a non-number becomes 0.
    if (keep) model.DispCV = ReadNumber(line, cv) && cv > 0.0 ? std::min(cv, 1.0) : 0.0;
  }
  if (in.From(12)) {
    line = in.Next();
    if (keep) model.WhenBelow = GetWhenBelow(line);
  }
  if (in.From(21)) {
    line = in.Next();
    if (keep) model.CorrWithin = GetCorrWithin(line);
  }
  if (in.From(31)) {
    line = in.Next();
    if (keep) model.DispersalDependsOnTargetPopK = GetBoolean(line);
    line = in.Next();
    if (keep) model.DDBasis = StrToDDBasisType(Trim(line));
    line = in.Next();
    if (keep) model.SetPopSpecificDD(GetBoolean(line));
    line = in.Next();
    if (keep) model.SetDDforAllPop(GetDDModel(line));
    line = in.Next();
    if (keep) model.SetUserDllFilename(line);
    line = in.Next();
    if (keep) model.TimeStepSize = line;
    line = in.Next();
    if (keep) model.TimeStepUnits = line;
    // This is called regardless of keep, so a stage import takes the sex structure as well.
    ReadSexStructure(in, model);
  }
  if (in.From(34)) {
    line = in.Next();
    double cv = 0.0;
    // A CV that is not a number leaves the model's current value.
    if (keep && ReadNumber(line, cv)) model.CVerror = cv;
  }
  if (in.From(42)) {
    int32_t first = 0;
    if (!ReadInteger(in.Next(), first)) first = 0;
    // This is kept even with stageOnly; an unreadable value counts as 0, while 1001 or -1 fails
    // the read.
    if (first < 0 || first > 1000)
      in.Fail("the time steps excluded from risk calculations must be a whole number from 0 to 1000");
    model.FirstTforRisk = first;
  }
  // The count is applied last, so a bad stage count is reported only after every other line has
  // been read and checked.
  SetStageCount(model, stageCount, stageCountWhere);
}

void WriteGeneralSection(TextFileWriter& out, const TVostrel& model) {
  out.WriteLine(model.Title);
  for (const std::string* comment : {&model.Comment1, &model.Comment2, &model.Comment3, &model.Comment4})
    out.WriteLine(*comment);
  out.WriteLine(IntStr(model.MaxRep));
  out.WriteLine(IntStr(model.MaxDur));
  out.WriteLine(FileBool(model.Demog_Stoch));
  // The count and the switch share one line, separated by a blank, which is where the reader
  // splits them.
  out.WriteLine(IntStr(model.Stages()) + " " + FileBool(model.Override));
  WriteCatastrophe(out, model.Cat1());
  WriteCatastrophe(out, model.Cat2());
  // The trend reset and the correlation share one comma-separated line, matching the reader's
  // Parse calls.
  out.WriteLine(BoolStr(model.ResetVRateTrendAfterCat) + "," + model.CatastropheCorrelationStr());
  out.WriteLine(NameDDactionType[model.DDacting]);
  out.WriteLine(DistributionText(model));
  out.WriteLine(StoredValueText(model.DispCV, 8, 6));
  out.WriteLine(NameWhenBelow[model.WhenBelow]);
  out.WriteLine(NameCorrWithin[model.CorrWithin]);
  out.WriteLine(YesNoStr(model.DispersalDependsOnTargetPopK));
  out.WriteLine(CodeDDBasisType[model.DDBasis]);
  out.WriteLine(YesNoStr(model.PopSpecificDD()));
  out.WriteLine(CodeDDType[model.DDforAllPop()]);
  out.WriteLine(model.UserDllFilename());
  out.WriteLine(model.TimeStepSize);
  out.WriteLine(model.TimeStepUnits);
  out.WriteLine(CodeSexStructureType[model.SexStructure]);
  out.WriteLine(IntStr(model.FemaleStages));
  out.WriteLine(CodeMatingSystemType[model.MatingSystem]);
  out.WriteLine(StoredValueText(model.FemalesPerMale, 1, 1));
  out.WriteLine(StoredValueText(model.MalesPerFemale, 1, 1));
  out.WriteLine(StoredValueText(model.CVerror, 1, 4));
  out.WriteLine(IntStr(model.FirstTforRisk));
}

}  // namespace vostrel
