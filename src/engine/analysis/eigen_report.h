#pragma once
// The eigen report of a stage-matrix analysis, one text line per item: a title with the
// warnings about the model features the analysis ignores (EigenHeader), then the matrix,
// lambda, the per-stage table and the elasticity and sensitivity matrices (PrintEigen); and
// the same content as comma-separated lines (EigenCSVReport). Numbers use the user's
// regional decimal separator; in the comma-separated form a decimal comma would split the
// numbers, so there "." is used when the regional separator is ",".

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;
struct TStageAnalysis;

// The title line, an empty line and, when any apply, the warning lines with one line per
// ignored feature. Appends to lines.
void EigenHeader(const TVostrel& model, const TStageAnalysis& analysis, std::vector<std::string>& lines);
// The body of the text report. Appends to lines.
void PrintEigen(const TVostrel& model, const TStageAnalysis& analysis, std::vector<std::string>& lines);
// The whole report as comma-separated lines. Appends to lines.
void EigenCSVReport(const TVostrel& model, const TStageAnalysis& analysis, std::vector<std::string>& lines);

// The short number form of the per-stage table: "%10.3f" for magnitudes below 1e-6 and for
// values strictly between 0.001 and 10000, else "%10.4e"; cut to 10 characters.
std::string ShortEigenStr(double value);

}  // namespace vostrel
