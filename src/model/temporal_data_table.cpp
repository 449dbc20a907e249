#include "model/temporal_data_table.h"

#include <algorithm>

#include "model/temporal_data_reader.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel {

namespace temporal_detail {

void LookupFailed(const char* where, uint32_t timestep, uint32_t stage, bool empty) {
  if (empty) throw EAssertionFailed(std::string(where) + ": the table was never loaded");
  throw EAssertionFailed(Format("%s: time step %u and column %u must both be at least 1",
                                {where, timestep, stage}));
}

void TimeValueOfStageTable(const char* className) {
  throw Exception(std::string(className) +
                  ".GetTimeValue: must use GetTimeStageValue since stage values exist");
}

}  // namespace temporal_detail

bool TTemporalChangeData::LoadFromFile(const std::string& filename, bool& KFSerror) {
  BeginRead(filename);
  FData = temporal_detail::ReadTemporalTable<float>(filename, KFSerror,
                                                    [](double v) { return float(v); });
  FFilename = filename;
  return true;
}

bool TTemporalChangeData::AllNotEqualTo(float value) const {
  const std::vector<float>& values = FData.Values();
  return std::find(values.begin(), values.end(), value) == values.end();
}

bool TTemporalChangeData::AllZero() const {
  const std::vector<float>& values = FData.Values();
  return std::all_of(values.begin(), values.end(), [](float v) { return v == 0.0f; });
}

bool TTemporalChangeDataI::LoadFromFile(const std::string& filename, bool& KFSerror) {
  FFilename.clear();
  if (!FileExists(filename)) throw EInOutError("Cannot find file " + filename);
  // Corrected values lie in [0, 2147483646], so the rounded value always fits.
  FData = temporal_detail::ReadTemporalTable<int32_t>(
      filename, KFSerror, [](double v) { return int32_t(RoundHalfEven(v)); });
  FFilename = filename;
  return true;
}

}  // namespace vostrel
