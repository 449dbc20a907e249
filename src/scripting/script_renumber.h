#pragma once
// Renumbering a script's model: its populations numbered along space (a Hilbert curve over
// their coordinates), as the desktop program's Model > Renumber Populations does.

#include <string>
#include <vector>

namespace vostrel {

class TScriptModel;

// Numbers the populations in `order`, which must be "spatial". Returns, for each new number,
// the population's number before (the same list when they were along space already). Raises
// EScriptError (Value) for another order or when the populations cannot be renumbered (the
// reason), (Run) while the model runs.
std::vector<int> ScriptRenumber(TScriptModel& model, const std::string& order);

}  // namespace vostrel
