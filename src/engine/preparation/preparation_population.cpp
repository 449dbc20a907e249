// Model preparation, populations: every text of a population turned into its number, the
// data files it names loaded, and the values repaired that can be.

#include <exception>

#include "engine/preparation/preparation.h"
#include "engine/preparation/preparation_run.h"
#include "model/data_cache.h"
#include "util/debug_log.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel::preparation_detail {

// A relative vital rate (fecundity or survival) with its variability: the fields of the
// population and the model's table list, and the texts of its reports.
struct TConvertRun::TRateTexts {
  std::string TPopulation::*text;
  float TPopulation::*rate;
  uint32_t TPopulation::*fileNo;
  TTemporalChangeDataArray TVostrel::*data;
  const char* below;
  const char* tooLarge;
  const char* from;
};

void TConvertRun::ConvertPopulation(int i) {
  TPopulation& p = m.PopList.Items(i);
  const DDType dd = DD(p);
  p.LoadDispersalData(m.Filename());

  double v = 0.0;
  if (ParseValue(p.InitAbund, v) && v >= 0.0 && v <= kMaxValue) p.InitN = int32_t(RoundHalfEven(v));
  else InputError("Initial abundance", i);

  bool ok = ParseValue(p.MaxR, v);
  p.R = ok ? float(v) : 0.0f;
  if (IsGrowthRateType(dd) && !(ok && p.R >= 1.0f && p.R <= kMaxValue)) {
    // A study that changes Rmax meets this too: say whose Rmax, and which way it went wrong.
    const std::string whose = "Rmax of population " + std::to_string(i) + " (" + p.Name.str() + ") is \"" + p.MaxR + "\"";
    InputError("Rmax", i,
               !ok ? whose + ", not a number" : p.R < 1.0f ? whose + ", below 1, the least it may be"
                                                          : whose + ", above the largest value " + std::to_string(int64_t(kMaxValue)));
  }

  ok = ParseValue(p.K, v);
  p.KCap = ok ? float(v) : 0.0f;
  if (IsKType(dd) && !(ok && p.KCap >= 0.0f && p.KCap <= kMaxValue)) InputError("K=" + StrWD(p.KCap, 10, -1), i);

  ok = ParseValue(p.KSDStr, v);
  p.KSD = ok ? float(v) : 0.0f;
  if (!p.KSDStr.empty() && IsKType(dd) && !(ok && p.KSD >= 0.0f && p.KSD <= kMaxValue)) InputError("St.Dev of K", i);

  if (IsKTrendType(dd)) ConvertKChange(i, p);

  static const TRateTexts fecundity{&TPopulation::RelFecStr, &TPopulation::RelFec, &TPopulation::RelFFileNo,
                                    &TVostrel::RelFecData, "Relative fecundity < 0", "Relative fecundity too large",
                                    "Relative fecundity from "};
  static const TRateTexts survival{&TPopulation::RelSurStr, &TPopulation::RelSur, &TPopulation::RelSFileNo,
                                   &TVostrel::RelSurData, "Relative survival < 0", "Relative survival too large",
                                   "Relative survival from "};
  static const TRateTexts fecundityVariability{
      &TPopulation::RelVarFecStr, &TPopulation::RelVarFec, &TPopulation::RelFVarFileNo, &TVostrel::RelVarData,
      "Relative fecundity variability < 0", "Relative fecundity variability too large", ""};
  static const TRateTexts survivalVariability{
      &TPopulation::RelVarSurStr, &TPopulation::RelVarSur, &TPopulation::RelSVarFileNo, &TVostrel::RelVarData,
      "Relative survival variability < 0", "Relative survival variability too large", ""};
  ConvertRelativeRate(i, p, fecundity);
  ConvertRelativeRate(i, p, survival);
  ConvertVariability(i, p, fecundityVariability);
  ConvertVariability(i, p, survivalVariability);

  ok = ParseValue(p.Allee, v);
  p.R_Allee = ok ? float(v) : 0.0f;
  if (IsAlleeType(dd) && !(ok && p.R_Allee > 0.0f && p.R_Allee <= kMaxValue)) InputError("Allee must be > 0", i);

  ok = ParseValue(p.DD_Migr, v);
  p.RMigInc = ok ? float(v) : 0.0f;
  if (!p.DD_Migr.empty() && !ok) InputError("Dens-dep Dispersal", i);

  ok = ParseValue(p.TargetPopKStr, v);
  p.TargetPopK = ok ? float(v) : 0.0f;
  if (!p.TargetPopKStr.empty() && !ok) InputError("Target population carrying capacity threshold", i);

  PrepareCatastrophes(i, p);

  if (p.KCapFileNo != 0 && IsKTrendType(dd)) {
    const int32_t k = m.KCapData.Items(p.KCapFileNo).GetTimeStageValue(1, 1);
    p.KCap = float(k);
    p.K = std::to_string(k);
  }
  RepairPopulation(p);
}

// The temporal trend in K: a number, or the name of a carrying-capacity file shared by every
// population that names it.
void TConvertRun::ConvertKChange(int i, TPopulation& p) {
  double v = 0.0;
  const bool ok = ParseValue(p.KChangeSt, v);
  p.KChange = ok ? float(v) : 0.0f;
  if (p.KChange > kMaxValue) {
    p.KChange = 2147483648.0f;
    InputError("Temporal trend in K (too large)", i);
  }
  if (p.KChange < -kMaxValue) {
    p.KChange = -2147483648.0f;
    InputError("Temporal trend in K (large negative)", i);
  }
  if (ok || !NamesDataFile(p.KChangeSt)) return;
  p.KChange = 0.0f;
  for (int j = 1; j < i; ++j) {
    const TPopulation& q = m.PopList.Items(j);
    if (IsKTrendType(DD(q)) && q.KChangeSt == p.KChangeSt) {
      p.KCapFileNo = q.KCapFileNo;
      return;
    }
  }
  LoadKCapFile(p);
}

// Reads a carrying-capacity file into a new entry of KCapData. Read errors are counted and
// only the first is reported, so that one bad file named by many populations gives one
// report; a file that failed leaves no entry behind.
void TConvertRun::LoadKCapFile(TPopulation& p) {
  const std::string path = ModelDataPath(p.KChangeSt, m.Filename());
  if (!FileExists(path)) {
    InputError("Cannot find file " + p.KChangeSt + " for Temp. trend in K", 0);
    return;
  }
  const uint32_t index = m.KCapData.Add();
  m.KCapMax.SetItem(index, 0);
  bool corrected = false;  // this file's corrections, not those of an earlier read
  try {
    m.KCapData.Items(index).LoadFromFile(path, corrected);
  } catch (const std::exception& e) {
    m.KCapData.Delete(index);
    if (++FKCapFileErrors == 1) InputError(e.what());
    return;
  }
  p.KCapFileNo = index;
  if (corrected) {
    KFSerror = true;
    InputError("Carrying capacity read from " + p.KChangeSt, 0);
  }
}

bool TConvertRun::RateNamesFile(int i, TPopulation& p, const std::string& text, float& rate, const TRateTexts& t) {
  double v = 0.0;
  const bool ok = ParseValue(text, v);
  rate = ok ? float(v) : 0.0f;
  if (!(rate >= 0.0f)) {
    rate = 0.0f;
    InputError(t.below, i);
  }
  if (rate > kMaxValue) {
    rate = 2147483648.0f;
    InputError(t.tooLarge, i);
  }
  if (ok) return false;
  const DDType dd = DD(p);
  if (IsGrowthRateType(dd)) {
    rate = 1.0f;
    return false;
  }
  return ReadsVitalRateFile(dd);
}

// Relative fecundity or survival: a number, or for the types that read it, the name of a
// file in the folder of the model file, read once for every population that names it.
void TConvertRun::ConvertRelativeRate(int i, TPopulation& p, const TRateTexts& t) {
  KFSerror = false;
  std::string& text = p.*t.text;
  float& rate = p.*t.rate;
  uint32_t& fileNo = p.*t.fileNo;
  if (text.empty()) text = "1";
  if (!RateNamesFile(i, p, text, rate, t)) return;
  TTemporalChangeDataArray& data = m.*t.data;
  for (int j = 1; j < i && fileNo == 0; ++j) {
    const TPopulation& q = m.PopList.Items(j);
    if (q.*t.fileNo != 0 && q.*t.text == text) fileNo = q.*t.fileNo;
  }
  if (fileNo == 0) {
    const uint32_t index = data.Add();
    try {
      ReadVitalRateTrend(FFilename, text, data.Items(index), KFSerror);
    } catch (...) {
      data.Delete(index);
      throw;
    }
    fileNo = index;
  }
  rate = data.Items(fileNo).GetTimeStageValue(1, 1);
  if (KFSerror) InputError(t.from + text, i);
}

// Relative variability: the same number checks; a file is found in (or added to) the shared
// RelVarData, and one that cannot be read leaves the population without a variability file.
void TConvertRun::ConvertVariability(int i, TPopulation& p, const TRateTexts& t) {
  const std::string& text = p.*t.text;
  float& rate = p.*t.rate;
  uint32_t& fileNo = p.*t.fileNo;
  fileNo = 0;
  if (!RateNamesFile(i, p, text, rate, t)) return;
  try {
    fileNo = m.RelVarData.FindOrAdd(text, ExtractFilePath(m.Filename()));
  } catch (const std::exception&) {
    fileNo = 0;
  }
  if (fileNo != 0) rate = m.RelVarData.Items(fileNo).GetTimeStageValue(1, 1);
}

// Loads the probability and multiplier files of both catastrophes for the population.
void TConvertRun::PrepareCatastrophes(int i, TPopulation& p) {
  m.Cat1().SetIgnore(false);
  m.Cat2().SetIgnore(false);
  p.Cat1().SetIgnore(false);
  p.Cat2().SetIgnore(false);
  for (int k = 1; k <= 2; ++k) {
    Debug().FuncLog("Checking catastrophe " + std::to_string(k));
    TCatastrophe& cat = m.Catastrophes(k);
    TCatastrophe& local = p.Catastrophe(k);
    cat.LoadProbabilityData(m.Filename());
    if (local.MultiplierStr().empty() && cat.GetProbSinceLast(1) > 0.0f)
      InputError("Catastrophe " + std::to_string(k) + " effect", i);
    local.LoadMultiplierData(m.Filename());
    local.LoadProbabilityData(m.Filename());
  }
}

void TConvertRun::RepairPopulation(TPopulation& p) {
  if (p.R < 0.0f) p.R = 0.0f;
  if (p.InitN < 0) p.InitN = 0;
  if (p.KSD < 0.0f) p.KSD = 0.0f;
  if (p.R_Allee < 0.0f) p.R_Allee = 0.0f;
  // Indices below 1 cannot address a matrix at all.
  if (p.Matrix < 1) p.Matrix = 1;
  if (p.SDMatrix < 1) p.SDMatrix = 1;
  if (p.Matrix > m.SMats) p.Matrix = m.SMats;
  if (p.SDMatrix > m.SDMats) p.SDMatrix = m.SDMats;
  const DDType dd = DD(p);
  if (dd == DDType::Exponential || dd == DDType::ExAllee) p.KCap = float(p.InitN);
  if (p.KCap < 0.0f) p.KCap = 0.0f;
}

}  // namespace vostrel::preparation_detail
