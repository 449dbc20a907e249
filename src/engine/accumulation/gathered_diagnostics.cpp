/*
 * Combines diagnostics gathered by consecutive parts of a run and resets a block's gathered
 * values. The user library's error state is carried across the reset.
 */
#include "engine/accumulation/gathered_diagnostics.h"

#include <algorithm>
#include <cstring>

namespace vostrel {

void TTruncCounter::Merge(const TTruncCounter& other) {
  // The sum is taken in 64 bits so it cannot wrap. Example: 2,000,000,000 + 500,000,000 exceeds
  // INT32_MAX, so Count becomes 2147483647 and Overflow is set.
  const int64_t total = int64_t(Count) + int64_t(other.Count);
  Overflow = Overflow || other.Overflow || total > INT32_MAX;
  Count = int32_t(std::min<int64_t>(total, INT32_MAX));
}

void TRunDiagnostics::Merge(const TRunDiagnostics& later) {
  Overflow = Overflow || later.Overflow;
  TruncCount.Merge(later.TruncCount);
  TruncCount0.Merge(later.TruncCount0);
  TruncCount1.Merge(later.TruncCount1);
  TruncCountDD.Merge(later.TruncCountDD);
  MeanSurv += later.MeanSurv;
  VarSurv += later.VarSurv;
  Nvar += later.Nvar;
  if (later.userDDErrorCode >= 1) {
    userDDErrorCode = later.userDDErrorCode;
    std::memcpy(userDDErrorMsg, later.userDDErrorMsg, sizeof userDDErrorMsg);
  }
  Draws += later.Draws;
  BeyondBlock += later.BeyondBlock;
  MostDraws = std::max(MostDraws, later.MostDraws);
}

void TRunDiagnostics::ClearGathered() {
  // The error code and message are saved first because assigning a default-constructed value
  // clears them as well.
  const int32_t code = userDDErrorCode;
  char message[sizeof userDDErrorMsg];
  std::memcpy(message, userDDErrorMsg, sizeof message);
  *this = TRunDiagnostics{};
  userDDErrorCode = code;
  std::memcpy(userDDErrorMsg, message, sizeof message);
}

}  // namespace vostrel
