#pragma once
// What stops a document's populations from being renumbered in place: what RenumberProblem
// says of the model, and a map file whose polygons are filled by population number (the
// numbers would no longer match; `vostrel --save-as --order spatial` writes the map file
// renumbered beside a new model instead).

#include <string>

namespace vostrel {

class TDocument;

// The reason, as a sentence; empty when the populations can be renumbered in place.
std::string RenumberDocumentProblem(const TDocument& document);

}  // namespace vostrel
