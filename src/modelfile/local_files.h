#pragma once
// Files a model references: texts of the model that name a data file instead of holding a
// number. Such files are looked for beside the model file, so a model saved into another
// folder loses them unless the user moves or copies them; the document operations ask before
// such a save.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;

inline constexpr const char* kReferencedFilesQuestion =
    "The rerazorulation model appears to reference files that must reside in the same directory.  Since you "
    "are saving the model to a different directory, you must move or copy these files yourself.\r\n\r\n"
    "Proceed with save?";

// True when a population among the first Pops names a file: its carrying-capacity trend,
// relative fecundity or survival, relative variability of fecundity or survival, relative
// dispersal, or a catastrophe probability or multiplier; or when the model's own catastrophe
// probability names one.
bool AnyLocalFilesReferenced(const TVostrel& model);

// Every text of the model that may name a file (temporal trends, catastrophe settings, relative
// dispersal, the user library), as written: empty, a number, or a file name.
std::vector<std::string> FileNamingTexts(const TVostrel& model);

// The files the model names by a name without an absolute folder, which are therefore looked
// for from the model file's folder: the texts AnyLocalFilesReferenced looks at, and the user
// density-dependence library. Each name once, in the order the model gives them.
std::vector<std::string> LocalFilesReferenced(const TVostrel& model);

// The result code of a save refused because the new model would miss its data files.
inline constexpr int kDataFilesMissing = 15;

// The files of LocalFilesReferenced that are not beside `outFile` (none when it stays in the
// model's folder): a model saved there would miss them.
std::vector<std::string> MissingDataFiles(const TVostrel& model, const std::string& outFile);
// Copies `names` from the model's folder into the folder of `outFile`; false with the message
// of the first that cannot be copied.
bool CopyDataFiles(const TVostrel& model, const std::string& outFile, const std::vector<std::string>& names,
                   std::string& error);
// "Not saved: OUT would not find these data files beside it: A, B.  " and the remedy.
std::string MissingDataFilesMessage(const std::string& outFile, const std::vector<std::string>& names,
                                    const std::string& remedy);

// A save of the document `oldName` as `newName` must ask kReferencedFilesQuestion first: the
// folders differ (a name without one is in the current folder) and the model references files.
bool SaveAsNeedsReferenceQuestion(const TVostrel& model, const std::string& oldName, const std::string& newName);

}  // namespace vostrel
