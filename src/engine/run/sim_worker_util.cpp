// Small helpers of the worker shared by the stage procedures.

#include "engine/run/sim_worker.h"
#include "util/strutil.h"

namespace vostrel {

int32_t TSimWorker::RoundAbundance(double value) {
  // Checked before rounding so that a huge (or undefined) value never reaches the integer
  // conversion; values just below the limit may still round up to it and are capped below.
  if (!(value < kAbundanceLimit)) {
    Diag.Overflow = true;
    return kAbundanceCap;
  }
  return CapAbundance(double(RoundHalfEven(value)));
}

}  // namespace vostrel
