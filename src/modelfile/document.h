#pragma once
// TDocument: one open model file as the program works on it: the model record, the chart
// settings that are saved beside it in its scale file, the landscape map file named in the
// first line of the file (with the map's scale), and the document's name. The model file
// reader and writer take a document, so that two documents never share their map file or
// their chart settings.
//
// The document refers to its model and does not own it: the model record is allocated once
// at the configured capacity and lives as long as the program (or the test) that created
// it; a document is made around it for a load and its save (the batch driver makes one per
// run), and loading a file never allocates another model.

#include <string>

#include "results/scale_info.h"

namespace vostrel {

class TVostrel;

// The name of a document that has no file yet.
inline constexpr const char* kUntitledDocument = "Untitled.mp";

class TDocument {
 public:
  // The map file and its scale start as the configuration's (option ADD).
  explicit TDocument(TVostrel& model);
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  TVostrel& Model() { return FModel; }
  const TVostrel& Model() const { return FModel; }

  TPlotSettings& PlotSettings() { return FPlotSettings; }
  const TPlotSettings& PlotSettings() const { return FPlotSettings; }

  // The landscape map file; empty or kNoMapFile (header.h) when the document has none.
  const std::string& MapFile() const { return FMapFile; }
  void SetMapFile(const std::string& mapFile) { FMapFile = mapFile; }
  float MapScale() const { return FMapScale; }
  void SetMapScale(float scale) { FMapScale = scale; }

  // The name the document was loaded from or last saved to; kUntitledDocument before.
  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& filename) { FFilename = filename; }

 private:
  TVostrel& FModel;
  TPlotSettings FPlotSettings;
  std::string FMapFile;
  float FMapScale = 1.0f;
  std::string FFilename = kUntitledDocument;
};

// The path of the document's landscape map file, for the model file `modelFile`: a name without
// a folder lies beside the model, a name with one is taken as it stands. Empty when the document
// names none.
std::string MapFilePath(const TDocument& document, const std::string& modelFile);

}  // namespace vostrel
