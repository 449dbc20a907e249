#include "model/temporal_probability_data.h"

#include <algorithm>

#include "model/temporal_data_reader.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace temporal_detail {

void ProbabilityLookupAtZero(const char* where) {
  throw EAssertionFailed(std::string("TTemporalProbabilityData.") + where +
                         ": time step must be at least 1");
}

}  // namespace temporal_detail

TTemporalProbabilityData::TTemporalProbabilityData()
    : FProbSinceLast(1, DEFAULT_PROB_SINCE_LAST), FProbSinceTime0(1, DEFAULT_PROB_SINCE_TIME0) {}

bool TTemporalProbabilityData::LoadFromFile(const std::string& filename, bool& KFSerror) {
  using temporal_detail::CorrectTemporalValue;
  using temporal_detail::ParseTemporalNumber;
  BeginRead(filename);
  const std::vector<std::string> lines = temporal_detail::ReadTemporalDataLines(filename);
  if (lines.empty()) throw EInOutError(Format("Temporal probability file \"%s\" is empty", {filename}));

  ArrayPtrR sinceLast(lines.size());
  ArrayPtrR sinceTime0(lines.size());
  float carriedLast = DEFAULT_PROB_SINCE_LAST;
  float carriedTime0 = DEFAULT_PROB_SINCE_TIME0;
  for (std::size_t r = 1; r <= lines.size(); ++r) {
    std::string rest = lines[r - 1];
    double value = 0.0;
    if (!ParseTemporalNumber(GetNextWord(rest), value))
      throw EInOutError(Format("Cannot read probability since last catastrophe at row %d in file %s",
                               {r, filename}));
    carriedLast = float(CorrectTemporalValue(value, DEFAULT_PROB_SINCE_LAST, KFSerror));
    // The factor is optional: a line with one number repeats the previous factor. Like
    // every number in a data file, it may be written in the internal format.
    if (!Trim(rest).empty()) {
      if (!ParseTemporalNumber(GetNextWord(rest), value))
        throw EInOutError(Format("Cannot read probability since time zero at row %d in file %s",
                                 {r, filename}));
      carriedTime0 = float(CorrectTemporalValue(value, DEFAULT_PROB_SINCE_TIME0, KFSerror));
    }
    sinceLast[r] = carriedLast;
    sinceTime0[r] = carriedTime0;
  }
  FProbSinceLast = std::move(sinceLast);
  FProbSinceTime0 = std::move(sinceTime0);
  FFilename = filename;
  return true;
}

uint32_t TTemporalProbabilityData::LastIndex() const {
  return uint32_t(std::max(FProbSinceLast.size(), FProbSinceTime0.size()));
}

bool TTemporalProbabilityData::AllZero() const {
  for (uint32_t t = FirstIndex(); t <= LastIndex(); ++t)
    if (double(GetProbSinceTime0(t)) * double(GetProbSinceLast(t)) != 0.0) return false;
  return true;
}

}  // namespace vostrel
