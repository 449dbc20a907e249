#include "scripting/script_ensemble.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "ensemble/ensemble_run.h"
#include "ensemble/ensemble_samples.h"
#include "ensemble/study.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"
#include "util/file_safety.h"

namespace vostrel {

namespace {

TScriptColumn::TKind KindOf(const std::string& name) {
  if (name == "Sample" || name == "Samples" || name == "Rows" || name == "DroppedResamples")
    return TScriptColumn::TKind::Whole;
  if (name == "Status" || name == "Measure" || name == "Parameter" || name == "Quantity" || name == "Note")
    return TScriptColumn::TKind::Text;
  return TScriptColumn::TKind::Real;
}

// A CSV file of the study as columns; false when the study has no such file.
bool ReadTable(const std::string& file, TScriptTable& table) {
  std::string text, problem;
  if (!ReadRegularFile(file, text, problem)) return false;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  for (const std::string& name : SplitCsvLine(line)) table.push_back({name, KindOf(name), {}, {}});
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = SplitCsvLine(line);
    for (std::size_t c = 0; c < table.size(); ++c) {
      const std::string field = c < fields.size() ? fields[c] : std::string();
      TScriptColumn& column = table[c];
      if (column.Kind == TScriptColumn::TKind::Text) {
        column.Texts.push_back(field);
        continue;
      }
      double x = std::nan("");
      try {
        if (!field.empty()) x = std::stod(field);
      } catch (const std::exception&) {
      }
      column.Numbers.push_back(x);
    }
  }
  return true;
}

}  // namespace

TScriptEnsemble ScriptEnsemble(const std::string& studyFile, const std::string& folder,
                               const TScriptEnsembleProgress& progress) {
  TStudy study;
  std::string error;
  if (!ReadStudy(studyFile, study, error)) throw EScriptError(TScriptErrorKind::Value, error, {error});
  TEnsembleOptions options;
  options.Folder = folder;
  bool going = true;
  if (progress) {
    options.Progress = [&](const std::string& line) { going = progress(line); };
    options.Going = [&] { return going; };
  }
  TScriptMessages messages;
  int code = 0;
  {
    const TMessageRoute route(messages);
    code = RunEnsemble(study, options, error);
  }
  if (code != 0) throw EScriptError(TScriptErrorKind::Run, error, {error});
  TScriptEnsemble r;
  r.Folder = folder.empty() ? DefaultEnsembleFolder(study) : folder;
  for (const char* name :
       {"samples", "measures", "sensitivity", "sobol", "accepted", "posterior", "posterior_histograms", "risk_curve"}) {
    TScriptTable table;
    if (ReadTable((std::filesystem::path(r.Folder) / (std::string(name) + ".csv")).string(), table))
      r.Tables.emplace_back(name, std::move(table));
  }
  return r;
}

}  // namespace vostrel
