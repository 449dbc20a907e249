#pragma once
// Renumbering a document's populations along space on the user's request (the desktop
// program's Model > Renumber Populations): what cannot follow is said, the change is asked
// for, and the model is prepared again.

namespace vostrel {

class TDocument;

// True when the populations were renumbered. Says why not when they cannot be (a dispersal
// file with a column per population, a map file whose polygons are filled by population
// number) or need not be (already along space), and asks before renumbering.
bool RenumberPopulationsOnRequest(TDocument& document);

}  // namespace vostrel
