// The catastrophes' time-since-last counters and the queries the time step asks of them.

#include <algorithm>

#include "engine/run/sim_worker.h"
#include "model/vostrel.h"

namespace vostrel {

int TSimWorker::TimeSCat(TCatastropheEffect effect, int m) const {
  const bool c1 = M.Cat1().Effect().Contains(effect);
  const bool c2 = M.Cat2().Effect().Contains(effect);
  if (c1 && c2) return int(std::min(TimeSCat1[m], TimeSCat2[m]));
  if (c1) return int(TimeSCat1[m]);
  if (c2) return int(TimeSCat2[m]);
  return TimeStep;
}

bool TSimWorker::CarCapCatastropheStruck(int m) const {
  auto struck = [&](const TCatastrophe& cat, bool local, bool regional) {
    return cat.Effect().Contains(TCatastropheEffect::CarCap) && (local || regional);
  };
  return struck(M.Cat1(), Cat1Occurred[m], RegionalCat1Occurred) ||
         struck(M.Cat2(), Cat2Occurred[m], RegionalCat2Occurred);
}

void TSimWorker::StartReplicationCatastrophes() {
  for (int k = 1; k <= 2; ++k) {
    const TCatastrophe& cat = M.Catastrophes(k);
    Vec1<uint32_t>& T = k == 1 ? TimeSCat1 : TimeSCat2;
    Vec1<float>& Pr = k == 1 ? LocalCat1Pr : LocalCat2Pr;
    for (int m = 1; m <= S.Pops; ++m) {
      if (cat.IsLocal()) T[m] = M.PopList.Item(m).Catastrophe(k).TimeSinceLast();
      else if (cat.CatType() == CatKind::Whole) T[m] = M.PopList.Item(1).Catastrophe(k).TimeSinceLast();
      if (cat.Spread() != TCatSpread::NotSpread) Pr[m] = 0;
    }
  }
}

void TSimWorker::CatastropheCounters() {
  if (RegionalCat1Occurred) TimeSCat1[1] = 0;
  if (RegionalCat2Occurred) TimeSCat2[1] = 0;
  for (int m = 1; m <= S.Pops; ++m) {
    if (Cat1Occurred[m]) TimeSCat1[m] = 0;
    if (Cat2Occurred[m]) TimeSCat2[m] = 0;
  }
}

}  // namespace vostrel
