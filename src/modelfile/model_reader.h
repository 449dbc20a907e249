#pragma once
// Input_Data: reads a model file into a document (its model record, its map file and, with
// the results, its chart settings from the scale file), or imports only the file's stage
// structure (stage count, sex structure, matrices, constraints, stage dispersal, catastrophe
// effects by stage and stage properties) into the document's model.
//
// A full load starts from a freshly initialized model and the default chart settings, so
// nothing of the previous model survives, whether the read succeeds or not; the document
// takes the file's name when the read succeeds (result 0), else it is kUntitledDocument.
// The result codes are in result_codes.h. A failure of the model part is reported once as
// "File not loaded: " and its message, leaves the model in State NoData and keeps what was
// read before it. Errors raised while a field is
// converted (an unknown Boolean word, catastrophe correlation, density-dependence basis, sex
// structure or mating system, a time since the last catastrophe that is not a whole number),
// and the errors of model preparation and of the data files it reads, are not turned into
// result codes: the model is left in State NoData and the error passes to the caller.

#include <string>

namespace vostrel {

class TDocument;

// `docFilename`: with `loadStage`, the name of the current document, whose folder holds the
// current model's data files; otherwise ignored (the loaded file's name is used).
// `versionWarn`: warn "Importing from version X" when the file is of an older version.
int Input_Data(TDocument& document, const std::string& loadFilename, bool loadStage,
               const std::string& docFilename, bool versionWarn);

}  // namespace vostrel
