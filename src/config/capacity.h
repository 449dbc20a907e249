#pragma once
// Capacity limits fixed at start-up by the configuration. The model record is allocated once
// at these sizes. The program keeps one set (CurrentCapacity()); tests build models with
// their own, smaller limits.

#include <cstdint>

namespace vostrel {

// Fixed bounds of the storage types.
inline constexpr int MtMaxRow = 8004;
inline constexpr int MtMaxCol = 10000;
inline constexpr int MaxMaxStages = 50;
inline constexpr int MaxStMat = 100;
inline constexpr int MaxMaxPops = 8004;
inline constexpr int MAX_MAX_REPS = 10000;
inline constexpr int MAX_MAX_DUR = 1001;
inline constexpr int MaxASApops = 100;
inline constexpr int MaxASAtime = 50;

struct CapacityLimits {
  int MaxPops = 500;       // population capacity
  int MaxStages = 20;      // stage capacity
  int MaxMats = 20;        // stage matrices and st.dev. matrices
  int MaxMaxDur = 1001;    // time-step capacity of per-time-step arrays
  int MaxMaxRep = 10000;   // replication capacity of per-replication arrays
  int MaxPopMan = 8004;    // management-action capacity
};

// The program's limits, set by the configuration before the model is created.
CapacityLimits& CurrentCapacity();

}  // namespace vostrel
