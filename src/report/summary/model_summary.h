#pragma once
// The model summary: one HTML page, "Model Summary and Assumptions for" a model file, that
// describes the input of a model in words and tables (stages and matrices, stochasticity and
// catastrophes, initial abundances, dispersal and correlation, populations, management), not
// the results of a run. The page is assembled in memory and saved in one go, in Windows-1252
// with CR LF line ends, through a temporary file beside the target.
//
// The model must have been prepared (model preparation, as the model file reader does after
// reading): the page reads the catastrophes' probability files from the model's caches and
// loads nothing itself (a file that is not loaded reads as a probability of 0). A caller that
// edited the model since it was read prepares it again (Convert) before asking for its
// summary.
//
// Everything the page takes from outside the model comes in a TSummaryContext, so that a test
// can fix it: the model file's name, the program's version text, the clock of the date line
// and the user's regional number format.

#include <ctime>
#include <functional>
#include <string>

#include "util/strutil.h"

namespace vostrel {

class TVostrel;

struct TSummaryContext {
  // The full name of the model file: the page's title, its "Filename:" line, and the place of
  // the model's additional-information page ("-Info.htm" beside it), linked when it exists.
  std::string ModelFilename;
  std::string Version;                 // the program's version text
  std::function<std::time_t()> Clock;  // the date and time of the "Date:" line
  RegionalNumberFormat Numbers;        // the user's regional number format
};

// The program's context for a model file: the build's version, the system clock and the
// program's regional number format.
TSummaryContext ProgramSummaryContext(const std::string& modelFilename);

// The summary's usual file name: the model file's name with its extension replaced by
// "-Summary.htm".
std::string ModelSummaryFilename(const std::string& modelFilename);

// The page as text (UTF-8, lines ended by CR LF). Raises Exception "Unknown density dependence
// basis" for a basis outside the known ones.
std::string ModelSummaryHtml(const TVostrel& model, const TSummaryContext& context);

// Writes the page to `filename`, replacing a file of that name. Raises what ModelSummaryHtml
// raises, and EInOutError naming the file when it cannot be written; a file of that name is
// then left as it was.
void SaveModelSummary(const TVostrel& model, const TSummaryContext& context, const std::string& filename);

}  // namespace vostrel
