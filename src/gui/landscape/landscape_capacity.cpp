/*
 * A landscape's populations are counted by planning them against a throwaway model that is roomy
 * in populations and minimal elsewhere, so a count above the current capacity can still be found
 * and reported with the advice text.
 */
#include "gui/landscape/landscape_capacity.h"

#include <exception>

#include "config/capacity.h"
#include "landscape/landscape_model.h"
#include "model/vostrel.h"

namespace vostrel {

std::unique_ptr<TVostrel> RoomyLandscapeModel() {
  CapacityLimits limits;
  limits.MaxPops = MaxMaxPops;
  limits.MaxStages = 1;
  limits.MaxMats = 1;
  limits.MaxMaxDur = 1;
  limits.MaxMaxRep = 1;
  limits.MaxPopMan = 1;
  return std::make_unique<TVostrel>(limits);
}

int LandscapePopulationCount(const TLandscapeDescription& description, const TPatches& patches) {
  try {
    return PlanLandscapePopulations(description, patches, *RoomyLandscapeModel()).Populations;
  } catch (const std::exception&) {
    return -1;
  }
}

std::string LandscapeCapacityAdvice(int populations, int capacity) {
  return "The landscape makes " + std::to_string(populations) + " populations, more than the program holds now (" +
         std::to_string(capacity) +
         "). Raise the threshold, the minimum cells or the neighbourhood; or raise the population capacity in "
         "View > Options (General page) and start the program again.";
}

}  // namespace vostrel
