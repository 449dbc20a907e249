#include "modelfile/model_part.h"

#include <algorithm>

#include "model/vostrel.h"
#include "modelfile/func_matrix.h"
#include "modelfile/general_section.h"
#include "modelfile/management_section.h"
#include "modelfile/matrix_sections.h"
#include "modelfile/population_line.h"
#include "modelfile/preparation_seam.h"
#include "modelfile/stage_sections.h"
#include "util/output.h"

namespace vostrel {

namespace {

// Every line holding a "," is a population line; the first line without one belongs to the
// next section. Returns the number of population lines in the file.
int ReadPopulations(TModelFileLines& in, TVostrel& model, bool stageOnly) {
  in.SetSection(kMsgTooManyPopulations, kReadTooManyPopulations);
  int count = 0;
  std::string line = in.Next();
  while (line.find(',') != std::string::npos) {
    ++count;
    if (!stageOnly) {
      if (count > model.MaxPops())
        in.Fail("the program holds at most " + std::to_string(model.MaxPops()) + " populations");
      try {
        ParsePop(model.PopList.Items(count), line, in.Version());
      } catch (const EPopulationValueError& e) {
        in.SetSection(kMsgInputData);
        in.Fail("population " + std::to_string(count) + ", " + e.what());
      }
    }
    line = in.Next();
  }
  in.GiveBack(line);
  if (!stageOnly) {
    model.Pops = count;
    // Values read from the file replace the library's defaults; they must lie in range. A
    // library not loaded (missing, or not agreed to) has them checked when it is loaded.
    if (model.DllLoaded()) model.ValidateUserParameters(true, true);
  }
  return count;
}

// Lowers matrix numbers above `inUse` to it; warns once when any was.
void LimitMatrixNumbers(TVostrel& model, int32_t TPopulation::*field, int inUse, const char* kind) {
  bool changed = false;
  for (int p = 1; p <= model.Pops; ++p) {
    TPopulation& population = model.PopList.Items(p);
    if (population.*field > inUse) {
      population.*field = inUse;
      changed = true;
    }
  }
  if (changed)
    WinComplain(std::string("Some populations had undefined ") + kind + " matrix types (now they have type " +
                std::to_string(inUse) + ")");
}

}  // namespace

int ReadModelPart(TModelFileLines& in, TVostrel& model, bool stageOnly) {
  ReadGeneralSection(in, model, stageOnly);
  const int pops = ReadPopulations(in, model, stageOnly);
  ReadFuncMatrix(in, model, TFuncMatrixKind::Migration, pops, stageOnly);
  ReadFuncMatrix(in, model, TFuncMatrixKind::Correlation, pops, stageOnly);
  int code = ReadStageMatrices(in, model);
  if (int sdCode = ReadStdDevMatrices(in, model); sdCode != kReadOk) code = sdCode;
  ReadConstraints(in, model);
  ReadStageDispersal(in, model);
  ReadCatastropheEffects(in, model);
  ReadInitialAbundances(in, model, pops, stageOnly);
  ReadStageBlock(in, model);
  ReadManagementActions(in, model, stageOnly);
  return code;
}

void CheckReadMatrices(TVostrel& model) {
  for (int k = 1; k <= model.SMats; ++k) RunStageCheck(model, k);
  LimitMatrixNumbers(model, &TPopulation::Matrix, model.SMats, "Stage");
  LimitMatrixNumbers(model, &TPopulation::SDMatrix, model.SDMats, "St.dev.");
}

void WriteModelPart(TextFileWriter& out, TVostrel& model) {
  WriteGeneralSection(out, model);
  for (int p = 1; p <= model.Pops; ++p) out.WriteLine(PopulationLine(model, model.PopList.Items(p)));
  WriteFuncMatrix(out, model, TFuncMatrixKind::Migration);
  WriteFuncMatrix(out, model, TFuncMatrixKind::Correlation);
  WriteStageMatrices(out, model);
  WriteStdDevMatrices(out, model);
  WriteConstraints(out, model);
  WriteStageDispersal(out, model);
  WriteCatastropheEffects(out, model);
  WriteInitialAbundances(out, model);
  WriteStageBlock(out, model);
  WriteManagementActions(out, model);
}

}  // namespace vostrel
