#pragma once
// Output_Data: writes a document as a model file (Windows-1252, CR LF): the header with the
// document's map file, then, after model preparation has run on the model, the model part
// and the tail; with the results, the document's chart settings go into the scale file. A
// written file becomes the document's name.
//
// Saving is safe: the file is assembled in memory and written beside the target, then renamed
// over it, so a save that fails leaves the previous file as it was and never a partial file.
// The result codes are in result_codes.h.

#include <string>

#include "model/rg_types.h"
#include "util/textfile.h"

namespace vostrel {

class TDocument;

// Results are saved without asking (tyYes) or not (tyNo) or after a question (tyPrompt).
// `callConvert` is only recorded in the trace; model preparation always runs. Messages:
// "Cannot open NAME" (code 2: the file cannot be created there) and
// "Error in saving to file: NAME\r\n(REASON)" (code 7: writing or preparation failed).
// `links`: a model file the user named is saved through a symbolic link (the link stays, the
// file it points to gets the model); a name the program made up (the contribution runs' and
// the kept scenarios' models) refuses a link (code 7), so that a link planted in the model's
// folder never redirects the save.
int Output_Data(TDocument& document, const std::string& saveFilename, TYesNoPrompt saveResults, bool callConvert,
                TLinkAtTarget links = TLinkAtTarget::Follow);

// Asks about results interactively; in a batch run saves them when the configuration's
// SaveResults is set.
int Output_Data(TDocument& document, const std::string& saveFilename, TLinkAtTarget links = TLinkAtTarget::Follow);

}  // namespace vostrel
