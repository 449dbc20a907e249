#pragma once
// A landscape may make more populations than the program holds now (its population capacity,
// View > Options). The patches are then counted against a model that holds every population a
// model can, and the user is told how to raise the capacity, since the model made could not
// be opened until then. No Qt.

#include <memory>
#include <string>

namespace vostrel {

class TVostrel;
struct TLandscapeDescription;
struct TPatches;

// A model of no stages or results that holds as many populations as any model can: the
// populations of a landscape are planned against it.
std::unique_ptr<TVostrel> RoomyLandscapeModel();

// The populations `patches` make by the description's formulas (against RoomyLandscapeModel);
// -1 when they cannot be planned.
int LandscapePopulationCount(const TLandscapeDescription& description, const TPatches& patches);

// "The landscape makes N populations, more than the program holds now (M): ..."
std::string LandscapeCapacityAdvice(int populations, int capacity);

}  // namespace vostrel
