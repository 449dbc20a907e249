/*
 * Keeps the program's one capacity set, default-built on first call.
 */
#include "config/capacity.h"

namespace vostrel {

CapacityLimits& CurrentCapacity() {
  static CapacityLimits limits;
  return limits;
}

}  // namespace vostrel
