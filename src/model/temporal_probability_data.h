#pragma once
// TTemporalProbabilityData: a catastrophe probability file. Each line gives the probability
// of the catastrophe as a function of the number of time steps since its last occurrence
// and, optionally, a factor as a function of the time step of the run; a line with one
// number repeats the previous line's factor. The catastrophe's probability at a time step
// is the product of the two lookups. A new object answers 0 and 1 for every time step.

#include <cstdint>
#include <string>

#include "model/temporal_data_file.h"
#include "util/indexed_arrays.h"

namespace vostrel {

inline constexpr float DEFAULT_PROB_SINCE_LAST = 0.0f;
inline constexpr float DEFAULT_PROB_SINCE_TIME0 = 1.0f;

namespace temporal_detail {
[[noreturn]] void ProbabilityLookupAtZero(const char* where);
}  // namespace temporal_detail

class TTemporalProbabilityData : public TTemporalFileData {
 public:
  TTemporalProbabilityData();

  bool LoadFromFile(const std::string& filename, bool& KFSerror) override;

  // Probability t time steps after the last occurrence (t >= 1); the last entry answers
  // every later time step.
  float GetProbSinceLast(uint32_t timestep) const {
    return Lookup(FProbSinceLast, timestep, DEFAULT_PROB_SINCE_LAST, "GetProbSinceLast");
  }
  // Factor at time step t of the run (t >= 1); the last entry answers every later step.
  float GetProbSinceTime0(uint32_t timestep) const {
    return Lookup(FProbSinceTime0, timestep, DEFAULT_PROB_SINCE_TIME0, "GetProbSinceTime0");
  }

  static constexpr uint32_t FirstIndex() { return 1; }
  uint32_t LastIndex() const;  // the longer of the two vectors
  // True when the product of the two lookups is 0 at every time step up to LastIndex.
  bool AllZero() const;

 private:
  static float Lookup(const ArrayPtrR& v, uint32_t timestep, float def, const char* where) {
    if (timestep == 0) [[unlikely]]
      temporal_detail::ProbabilityLookupAtZero(where);
    if (v.size() == 0) return def;
    return v[timestep < v.size() ? timestep : v.size()];
  }

  ArrayPtrR FProbSinceLast;
  ArrayPtrR FProbSinceTime0;
};

}  // namespace vostrel
