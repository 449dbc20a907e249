/*
 * Writes the numbers report of each listed result kind to its own text file. For every entry,
 * ReportLines runs the plotting step once per selector index, from the entry's start index up to
 * its last index, or just once for kinds without an index. It stores each index into the shared
 * settings before the call and joins the blocks, with the repeated header removed from all but the
 * first. One TPlotting, built over the given model and settings, serves every file.
 */
#include "results/text_result_files.h"

#include <algorithm>
#include <vector>

#include "model/vostrel.h"
#include "results/plotting.h"
#include "results/report_header.h"
#include "results/scale_info.h"
#include "util/filenames.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

enum class TIndexType { itNone, itPopulations, itStages };

// Each entry holds a kind's file name, the first selector index written and what the index runs
// over.
struct TTextResults {
  PlotKind FPlotKind;
  const char* FFilename;
  uint32_t FStartIndex;
  TIndexType FIndexType;
};

constexpr TTextResults TextResults[] = {
    {pTraj, "Abund.txt", 0, TIndexType::itPopulations},
    {pHarv, "Harvest.txt", 0, TIndexType::itNone},
    {pHarvestRisk, "HarvestRisk.txt", 0, TIndexType::itNone},
    {pStages, "FinalStageN.txt", 1, TIndexType::itPopulations},
    {pOcc, "VostrelOcc.txt", 0, TIndexType::itNone},
    {pLocOcc, "LocalOcc.txt", 0, TIndexType::itNone},
    {pYrBelow, "LocExtDur.txt", 0, TIndexType::itNone},
    {pIntExt, "IntExtRisk.txt", 0, TIndexType::itNone},
    {pTerExt, "TerExtRisk.txt", 0, TIndexType::itNone},
    {pIntExp, "IntExpRisk.txt", 0, TIndexType::itNone},
    {pTerExp, "TerExpRisk.txt", 0, TIndexType::itNone},
    {pIntDec, "IntPerDec.txt", 0, TIndexType::itNone},
    {pTerDec, "TerPerDec.txt", 0, TIndexType::itNone},
    {pTimExt, "QuasiExt.txt", 0, TIndexType::itNone},  // index 0: no pooling
    {pTimExp, "QuasiExp.txt", 0, TIndexType::itNone},
};

// Returns the last index to write; for itNone this equals the start index, so exactly one block is
// written.
uint32_t LastIndex(const TVostrel& model, const TTextResults& entry) {
  switch (entry.FIndexType) {
    case TIndexType::itPopulations: return uint32_t(model.Pops);
    case TIndexType::itStages: return uint32_t(model.Stages());
    case TIndexType::itNone: break;
  }
  return entry.FStartIndex;
}

// A further block keeps only what follows the header shared with the first block: from the
// empty line before the kind's title on.
void DropSharedHeader(std::vector<std::string>& block) {
  // DoubleLine separates the header parts: everything through the second one is dropped, and a
  // block with fewer than two is kept whole.
  auto first = std::find(block.begin(), block.end(), DoubleLine);
  if (first == block.end()) return;
  auto second = std::find(first + 1, block.end(), DoubleLine);
  if (second == block.end()) return;
  block.erase(block.begin(), second + 1);
}

std::vector<std::string> ReportLines(TPlotting& plotting, TPlotSettings& settings, const TTextResults& entry) {
  std::vector<std::string> lines;
  const uint32_t last = LastIndex(plotting.Model(), entry);
  // For pTraj with 3 populations, j runs from 0 to 3, giving the total and then each population;
  // for pStages it runs from 1 to Pops.
  for (uint32_t j = entry.FStartIndex; j <= std::max(last, entry.FStartIndex); ++j) {
    TScaleInfo copy = settings[entry.FPlotKind];
    copy.Index = j;
    // The settings, which the TPlotting was built with, get the index too, and they keep the last
    // index written.
    settings[entry.FPlotKind].Index = j;
    std::vector<std::string> block;
    plotting.Plotting(copy, block, entry.FPlotKind, OutputKind::DisplayNumbers, false);
    if (j > entry.FStartIndex) {
      // An empty block after the first ends the kind, so no further indices are tried.
      if (block.empty()) break;
      DropSharedHeader(block);
    }
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return lines;
}

}  // namespace

void SaveTextResultFiles(const TVostrel& model, TPlotSettings& settings, const std::string& folder) {
  TPlotting plotting(model, settings);
  for (const TTextResults& entry : TextResults) {
    TextFileWriter file;
    // An empty report still yields a file, since every entry commits its own file.
    for (const std::string& line : ReportLines(plotting, settings, entry)) file.WriteLine(line);
    file.Commit(MergeDirAndFilename(folder, entry.FFilename));
  }
}

}  // namespace vostrel
