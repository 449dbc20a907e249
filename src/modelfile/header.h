#pragma once
// The first line of a model file: the format name, the version and the landscape map file of
// the document ("map="). The writer stores the current version; the reader accepts every
// earlier version, refuses newer ones and recognises the sibling program's files.

#include <string>

namespace vostrel {

class TDocument;

inline constexpr const char* kHeaderPrefix = "Rerazorulation input file (6.0) map=";
inline constexpr int kCurrentVersion = 60;
// The map file name that stands for "no map" (the character U+00FF, byte 0xFF in the file).
inline constexpr const char* kNoMapFile = "\xC3\xBF";

// The header line; an empty map file is written as kNoMapFile.
std::string HeaderLine(const std::string& mapFile);

// Checks line 1 and returns the file's version (6.0 gives 60). Shows the version in the
// status text, or warns "Importing from version X" for an older file when versionWarn is
// set. Fails with code kReadNotModelFile: "Cannot import from version X" (newer file), "This
// model is designed for QUARN Fenlow: Dravix" (the sibling's file), "Not an input file".
int CheckHeader(const std::string& line, bool versionWarn);

// Takes the map file of a valid header into the document; a header without one leaves the
// document's map file as it is. Without a map file in the header, or with the no-map
// placeholder, the map scale is reset to 1.
void TakeMapFileFromHeader(const std::string& line, TDocument& document);

}  // namespace vostrel
