#pragma once
// The samples of a study: the design drawn from its seed and each parameter's values, and the
// samples' table (samples.csv) as text, so that a resumed study can check that it continues
// the same samples.

#include <string>
#include <vector>

#include "ensemble/sampling.h"
#include "ensemble/study.h"

namespace vostrel {

struct TEnsembleSamples {
  TDesign Shares;                   // the design's shares, one row per sample
  TSaltelliDesign Saltelli;         // its blocks, for the "saltelli" design
  std::vector<std::vector<double>> Values;  // the parameters' values, one row per sample
};

// `whole[p]`: parameter p takes whole numbers only (its values are rounded). A maximin design
// so large that its preparation takes long is warned about (MaximinWarning) before it starts.
TEnsembleSamples DrawSamples(const TStudy& study, const std::vector<bool>& whole);
// The warning for the maximin design of `study` (the samples, the pairs compared and a rough
// time), or empty when it prepares in a few seconds or is another design.
std::string MaximinWarning(const TStudy& study);

// "Sample,NAME@WHERE,..." then one line per sample, each value as the shortest text that reads
// back as it.
std::vector<std::string> SamplesCsv(const TStudy& study, const TEnsembleSamples& samples);

// The heading of a measures table's risk curve column is this and its threshold.
inline constexpr const char* kRiskColumn = "IntervalRisk@";

// A text as a CSV field (numbers: TableNumberText of util/strutil.h).
std::string CsvText(const std::string& text);
// The fields of one CSV line, quotes resolved.
std::vector<std::string> SplitCsvLine(const std::string& line);
// A line (or the lines of a text) of a study's tables with its numbers written as the tables
// write them, a risk curve column's threshold too: a table written with every digit of a double
// (0.050000000000000003 for 0.05), as earlier versions of the program wrote them, reads as the
// same table, and a resumed study's rows read as those of a study run in one go.
std::string TidyCsvLine(const std::string& line);
std::string TidyCsvText(const std::string& text);

}  // namespace vostrel
