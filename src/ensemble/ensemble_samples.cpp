/*
 * Draws a study's samples and writes and normalises the CSV text of its tables. DrawSamples seeds
 * TStudyRandom with the study's seed, builds the chosen design's shares and maps each share
 * through its parameter's quantile, so one study always yields the same values; SamplesCsv turns
 * those values into table lines. CsvText and SplitCsvLine write and read single fields, and
 * TidyCsvLine joins them to rewrite each number of a line in the tables' own format.
 */
#include "ensemble/ensemble_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

std::string CsvText(const std::string& text) {
  // Fields with no comma, quote or line break go out unchanged; otherwise a"b,c becomes "a""b,c",
  // and line breaks become spaces, so a field never splits a line.
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c == '\n' || c == '\r' ? ' ' : c);
  return q + "\"";
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  // Starts with one empty field, so an empty line gives one empty field and each comma adds one;
  // carriage returns outside quotes are dropped.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

std::string TidyCsvLine(const std::string& line) {
  const std::string risk = kRiskColumn;
  std::string tidy;
  for (std::string field : SplitCsvLine(line)) {
    const bool curve = field.rfind(risk, 0) == 0;
    if (curve) field.erase(0, risk.size());
    char* end = nullptr;
    const double x = std::strtod(field.c_str(), &end);
    // Only a field that strtod reads entirely and to a finite value counts as a number; an empty
    // field, 12abc or inf goes back through CsvText as text.
    const bool number = !field.empty() && end == field.c_str() + field.size() && std::isfinite(x);
    tidy += (tidy.empty() ? "" : ",") + (curve ? risk : std::string()) + (number ? TableNumberText(x) : CsvText(field));
  }
  return tidy;
}

std::string TidyCsvText(const std::string& text) {
  std::istringstream in(text);
  std::string tidy;
  for (std::string line; std::getline(in, line);) tidy += TidyCsvLine(line) + "\n";
  return tidy;
}

std::string MaximinWarning(const TStudy& study) {
  // About a billion coordinate differences a second on one core; warned beyond ten seconds.
  constexpr double kDifferencesPerSecond = 1e9, kQuick = 10;
  if (study.Design != TStudyDesign::Maximin) return {};
  const double pairs = MaximinPairs(study.Samples);
  // Example: 100000 samples get one candidate and about 5e9 pairs; with 10 parameters that is 5e10
  // differences, 50 seconds, so the warning says about 1 minute.
  const double seconds = pairs * double(std::max<std::size_t>(1, study.Parameters.size())) / kDifferencesPerSecond;
  if (seconds <= kQuick) return {};
  char text[240];
  std::snprintf(text, sizeof text,
                "The maximin design of %d samples compares %.3g pairs of samples before the first sample runs "
                "(about %.0f minutes); a latin-hypercube design starts at once",
                study.Samples, pairs, std::ceil(seconds / 60));
  return text;
}

TEnsembleSamples DrawSamples(const TStudy& study, const std::vector<bool>& whole) {
  // Warned before the draw because the maximin draw is the slow step.
  if (const std::string warning = MaximinWarning(study); !warning.empty()) WarningMsg(warning);
  TEnsembleSamples s;
  TStudyRandom random(study.Seed);
  const int k = int(study.Parameters.size());
  switch (study.Design) {
    case TStudyDesign::LatinHypercube: s.Shares = LatinHypercube(study.Samples, k, random); break;
    case TStudyDesign::Maximin: s.Shares = MaximinLatinHypercube(study.Samples, k, random); break;
    case TStudyDesign::Saltelli:
      s.Saltelli = SaltelliDesign(study.Samples, k, random);
      // For a Saltelli design Samples is the base, so Shares holds Samples * (parameters + 2)
      // rows, all of which get values below.
      s.Shares = s.Saltelli.Rows;
      break;
  }
  for (const std::vector<double>& row : s.Shares) {
    std::vector<double> values;
    for (int p = 0; p < k; ++p) {
      double v = study.Parameters[std::size_t(p)].Distribution.Quantile(row[std::size_t(p)]);
      // `whole` needs one entry per parameter.
      if (whole[std::size_t(p)]) v = std::nearbyint(v);
      values.push_back(v);
    }
    s.Values.push_back(std::move(values));
  }
  return s;
}

std::vector<std::string> SamplesCsv(const TStudy& study, const TEnsembleSamples& samples) {
  std::string head = "Sample";
  for (const TStudyParameter& p : study.Parameters) head += "," + CsvText(p.Name);
  std::vector<std::string> lines{head};
  for (std::size_t i = 0; i < samples.Values.size(); ++i) {
    std::string line = std::to_string(i + 1);
    for (double v : samples.Values[i]) line += "," + TableNumberText(v);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vostrel
