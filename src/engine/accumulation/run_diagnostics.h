#pragma once
// Run diagnostics: the run warnings given before the first replication (excluded stages,
// constraints, whole-number initial abundances, the consistency of density dependence) and
// after the last one (truncation counts, the survival diagnostic, a kept library error).
// None of them stops a run. They go to the run's reporter.

#include <cstdint>
#include <string>

namespace vostrel {

class TVostrel;
class TRunReporter;
struct TRunCounts;
struct TRunDiagnostics;
struct TTruncCounter;

void ReportExcludedStages(const TVostrel& model, TRunReporter& reporter);
// Deterministic runs: the pure survivals (constraint >= 0.999999) with a positive rate.
int32_t CountDensityDependenceTruncationOpportunities(const TVostrel& model);
void CheckConstraints(const TVostrel& model, TRunReporter& reporter);
void CheckInitN(const TVostrel& model, TRunReporter& reporter);

// The text of one truncation report, or empty when none is due.
std::string TruncationReport(const char* title, const TTruncCounter& counter, double opportunities);
// The four truncation reports, the survival diagnostic and a kept library error.
void ReportEndOfRunDiagnostics(const TVostrel& model, const TRunDiagnostics& diagnostics, const TRunCounts& counts,
                               TRunReporter& reporter);

}  // namespace vostrel
