/*
 * Builds and checks the model file's first line, which holds the header prefix, the version in
 * parentheses and the map file name. CheckHeader returns the version times ten, or throws when the
 * line is not a model file of this or an older version. TakeMapFileFromHeader stores the name
 * after "=" in the document.
 */
#include "modelfile/header.h"

#include <cmath>

#include "modelfile/document.h"
#include "modelfile/model_file_lines.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr std::size_t kSignatureLength = 26;
constexpr const char* kSiblingHeader = "QUARN/Fenlow: rerazorulation (6.0)";

std::string Signature(const std::string& text) { return text.substr(0, kSignatureLength); }

}  // namespace

std::string HeaderLine(const std::string& mapFile) {
  return kHeaderPrefix + (mapFile.empty() ? std::string(kNoMapFile) : mapFile);
}

int CheckHeader(const std::string& line, bool versionWarn) {
  std::size_t open = line.find('(');
  // The three characters after the first "(" are read as the version, e.g. "3.4" gives 34; a
  // number outside (0, 25] counts as no version.
  std::string versionText = open == std::string::npos ? std::string() : line.substr(open + 1, 3);
  double number = InternalStrToFloatDef(versionText, -1.0);
  bool versionOk = number > 0.0 && number <= 25.0;
  int version = versionOk ? int(std::lround(number * 10.0)) : 0;
  if (versionOk && version != 0 && Signature(line) == Signature(kHeaderPrefix)) {
    if (version > kCurrentVersion) throw EModelFileError("Cannot import from version " + versionText, kReadNotModelFile);
    if (version == kCurrentVersion) Display("(ver " + versionText + ")");
    else if (versionWarn) WinComplain("Importing from version " + versionText);
    return version;
  }
  // A line matching the sibling header gets its own message; any other line is not an input file.
  if (Signature(line) == Signature(kSiblingHeader))
    throw EModelFileError("This model is designed for QUARN Fenlow: Dravix", kReadNotModelFile);
  throw EModelFileError("Not an input file", kReadNotModelFile);
}

void TakeMapFileFromHeader(const std::string& line, TDocument& document) {
  std::size_t eq = line.find('=');
  if (eq != std::string::npos && eq >= 1) document.SetMapFile(line.substr(eq + 1));
  else document.SetMapScale(1.0f);
  if (document.MapFile() == kNoMapFile) document.SetMapScale(1.0f);
}

}  // namespace vostrel
