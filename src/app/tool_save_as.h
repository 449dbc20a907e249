#pragma once
// The save-as tool of the program: reads a model file of any supported version and writes it
// in the current format, without simulating. Messages of the read and the write go through
// the reporting routines (standard error when no window is shown).
//
// A model names its data files (temporal data, the user library) relative to its own folder.
// Saved into another folder, it would not find them there: the tool then names the files the
// new model would miss and writes nothing, or, asked to, copies them along first.

#include <string>

#include "modelfile/local_files.h"

namespace vostrel {

// The model names data files that would be missing beside the new file (not copied).
inline constexpr int kSaveAsDataFilesMissing = kDataFilesMissing;

// Returns the reader's result code when it is not 0 (nothing is written then), else
// kSaveAsDataFilesMissing when the new model would miss its data files, else the writer's.
// An error raised while the model is read or prepared is reported and gives the code of an
// error in the model part. `copyData`: copy the missing data files into the new folder.
// `spatialOrder`: number the populations along space first (their results are dropped); a map
// file filled by population is written renumbered beside the new model as OUT.map.
int SaveAsTool(const std::string& modelFile, const std::string& outFile, bool copyData = false,
               bool spatialOrder = false);

}  // namespace vostrel
