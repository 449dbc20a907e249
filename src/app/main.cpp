// The vostrel program: start-up in the fixed order (message services, configuration,
// capacity limits), then a tool option, a batch run, or the desktop program. Only the
// desktop program creates a QApplication; batch runs and tools never need a display.

#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_launch.h"
#include "app/display_check.h"
#include "app/library_consent.h"
#include "app/show_config.h"
#include "app/tool_chart.h"
#include "app/tool_check.h"
#include "app/tool_analyse.h"
#include "app/tool_eigen.h"
#include "app/tool_ensemble.h"
#ifdef VOSTREL_WITH_LANDSCAPE
#include "app/tool_landscape.h"
#include "app/tool_risk_map.h"
#endif
#include "app/tool_report.h"
#include "app/tool_save_as.h"
#include "app/tool_stochastic_growth.h"
#include "app/tool_study.h"
#include "app/tool_summary.h"
#include "batch/batch_driver.h"
#include "batch/batch_failure_notice.h"
#include "batch/batch_file.h"
#include "config/config.h"
#ifdef VOSTREL_WITH_GUI
#include "gui/app/desktop_program.h"
#endif
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/chart/chart_file.h"
#include "results/scale_info.h"
#include "util/debug_log.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/settings.h"
#include "util/strutil.h"
#include "util/version.h"

using namespace vostrel;

namespace {

std::unique_ptr<TVostrel> CreateModel();

int StartDesktopProgram(int& argc, char** argv, TConfig& config) {
#ifdef VOSTREL_WITH_GUI
  // Without a display Qt would abort the program with a core dump: one line instead.
  if (const std::string problem = DisplayProblem(); !problem.empty()) {
    std::cerr << NoDisplayText(problem) << '\n';
    return 2;
  }
  // The population capacity chosen in Options, unless POP was given.
  config.SetDefaultPopulationCapacity(Settings().ReadInteger(kPopulationCapacitySetting, 0));
  CurrentCapacity() = config.Capacity();
  std::unique_ptr<TVostrel> model = CreateModel();
  return RunDesktopProgram(argc, argv, config, *model);
#else
  (void)argc;
  (void)config;
  return StartDesktopBesideProgram(argv);
#endif
}

TStudyToolOptions StudyOptions(const ToolOptions& tools, const TConfig& config) {
  TStudyToolOptions o;
  o.Sensitivity = tools.tool == Tool::Sensitivity;
  o.Parameters = tools.studyParameters;
  o.Change = tools.change;
  o.Workers = tools.workers;
  o.KeepModels = tools.keepModels;
  o.Csv = tools.csv;
  o.Out = tools.out;
  // Scenarios share one seed so that they differ by their parameters alone, never by the clock.
  o.Seed = config.Cfg.RandSeed.empty() || config.Cfg.RandSeed == "0" ? "1" : config.Cfg.RandSeed;
  o.Charts = !config.ChartFormat.empty();
  o.Colors = TChartColors::FromConfig(config);
  return o;
}

// A tool option, or the batch run, or the desktop program.
int RunTool(const ToolOptions& tools, TConfig& config, int& argc, char** argv) {
  const bool needsModel = tools.tool == Tool::Check || tools.tool == Tool::Eigen || tools.tool == Tool::Analyse ||
                          tools.tool == Tool::StochasticGrowth || tools.tool == Tool::SaveAs ||
                          tools.tool == Tool::Report || tools.tool == Tool::Chart || tools.tool == Tool::Summary ||
                          tools.tool == Tool::Sweep || tools.tool == Tool::Sensitivity || tools.tool == Tool::RiskMap;
  if (needsModel && !config.AutoLoad) {
    std::cerr << "vostrel: this tool needs a model file\n";
    return 2;
  }
  switch (tools.tool) {
    case Tool::ShowConfig:
      PrintConfiguration(config, std::cout);
      return 0;
    case Tool::Check:
      return CheckTool(config.Filename, std::cout);
    case Tool::Eigen:
      return EigenTool(config.Filename, tools.pop, tools.csv, std::cout);
    case Tool::Analyse:
    case Tool::AnalyseMatrix: {
      TAnalyseOptions options;
      options.Pop = tools.pop;
      options.Csv = tools.csv;
      options.FecundityFile = tools.fecundityFile;
      if (tools.tool == Tool::AnalyseMatrix) {
        options.LtreFile = tools.ltre;
        return AnalyseMatrixTool(tools.matrixFile, options, std::cout);
      }
      options.LtrePop = tools.ltre.empty() ? 0 : std::stoi(tools.ltre);
      options.Step = tools.step;
      options.LtreStep = tools.ltreStep;
      return AnalyseModelTool(config.Filename, options, std::cout);
    }
    case Tool::Ensemble:
      return EnsembleTool(tools.study, tools.out, std::cout, std::cerr);
    case Tool::Landscape:
#ifdef VOSTREL_WITH_LANDSCAPE
      return LandscapeTool(tools.landscape, tools.out, std::cout);
#else
      return StartLandscapeBesideProgram(argv);
#endif
    case Tool::RiskMap:
#ifdef VOSTREL_WITH_LANDSCAPE
      return RiskMapTool(config.Filename, {tools.patches, tools.out, config.Cfg.RandSeed, config.Threads}, std::cout);
#else
      return StartLandscapeBesideProgram(argv);
#endif
    case Tool::StochasticGrowth: {
      TStochasticGrowthOptions options;
      options.Pop = tools.pop;
      options.Steps = tools.steps;
      options.Seed = tools.seed;
      return StochasticGrowthTool(config.Filename, options, tools.csv, std::cout);
    }
    case Tool::SaveAs:
      return SaveAsTool(config.Filename, tools.saveAs, tools.copyData, tools.spatialOrder);
    case Tool::Report:
      return ReportTool(config.Filename, tools.reportKind, tools.index, tools.csv, std::cout,
                        TStageChoice{tools.stage, tools.elementRow, tools.elementColumn});
    case Tool::Chart:
      return ChartTool(config.Filename, tools.chartKind, tools.index, tools.out, TChartColors::FromConfig(config),
                       TStageChoice{tools.stage, tools.elementRow, tools.elementColumn});
    case Tool::Summary:
      return SummaryTool(config.Filename, tools.out);
    case Tool::Sweep:
    case Tool::Sensitivity:
      return StudyTool(config.Filename, StudyOptions(tools, config), std::cout);
    case Tool::Parameters:
      return ParametersTool(std::cout);
    case Tool::None:
      break;
  }
  return StartDesktopProgram(argc, argv, config);
}

// The one model record of the program, at the configured capacity. A failure stops the
// program.
std::unique_ptr<TVostrel> CreateModel() {
  try {
    return std::make_unique<TVostrel>(CurrentCapacity());
  } catch (const std::exception& e) {
    MAbort(e.what());
  }
}

// With CHARTS=svg: the charts of the main results beside the text result files.
TBatchChartWriter BatchChartWriter(const TConfig& config) {
  if (config.ChartFormat.empty()) return {};
  TChartOptions options;
  options.Colors = TChartColors::FromConfig(config);
  return [options](TDocument& document, const std::string& folder) {
    SaveBatchCharts(document.Model(), document.PlotSettings(), folder, options);
  };
}

// The batch run: the record file in the data folder, the runs, the exit code.
int RunBatchProgram(TConfig& config) {
  std::unique_ptr<TVostrel> model = CreateModel();
  const bool opened = OpenBatchFile(config.Cfg.DataPath);
  // The configuration's complaints: in the record after its START line (or on standard error
  // when no record could be claimed).
  config.WriteDeferredComplaints();
  if (!opened) return kBatchNoRecordFile;
  const std::string record = GetBatchFilename();
  std::string failure;
  int rc = RunBatch(*model, config, BatchChartWriter(config), {}, &failure);
  CloseBatchFile();
  ReportBatchFailure(rc, record, failure, stderr, isatty(STDERR_FILENO) == 1);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond the file-size limit then fails like a full disk, and the save says so,
  // instead of the signal ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  ToolOptions tools = ParseToolOptions(args);
  if (!tools.error.empty()) {
    std::cerr << "vostrel: " << tools.error << "\n" << UsageText();
    return 2;
  }
  if (tools.help) {
    std::cout << UsageText();
    return 0;
  }
  if (tools.version) {
    std::cout << "vostrel " << kVersion << '\n';
    return 0;
  }
#ifndef VOSTREL_WITH_LANDSCAPE
  // The landscape tools are a program of their own: it is handed the whole command line before
  // this one reads any configuration.
  if (tools.tool == Tool::Landscape || tools.tool == Tool::RiskMap) return StartLandscapeBesideProgram(argv);
#endif

  // Message services first, so that everything later can report.
  StartDebugLog(DebugSettingsFolder(ProgramDir()));
  std::string separatorWarning = InitRegionalFormatFromEnvironment();
  LoadFormatSettings(Settings());

  TConfig& config = Config();
  config.Args = tools.configArgs;
  config.Initialize();
  CurrentCapacity() = config.Capacity();
  if (!separatorWarning.empty()) WarningMsg(separatorWarning);

  // The desktop program asks about an untrusted user library itself; a batch run loads it.
  const bool batchRun = tools.tool == Tool::None && RunningBatch;
  if (!batchRun) config.WriteDeferredComplaints();
  if (tools.tool != Tool::None) SetCommandLineLibraryConsent(tools.allowLibrary);

  int rc = 0;
  try {
    rc = batchRun ? RunBatchProgram(config) : RunTool(tools, config, argc, argv);
  } catch (const EAbort& e) {
    MAbort(e.what());  // a failure after which the program must stop
  } catch (const std::exception& e) {
    // Every entry point ends as the batch does when it cannot go on (running out of memory
    // while a tool creates its model record, for one).
    MAbort(e.what());
  }
  StopDebugLog();
  return rc;
}
