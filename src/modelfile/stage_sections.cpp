#include "modelfile/stage_sections.h"

#include <algorithm>
#include <vector>

#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "util/float_text.h"

namespace vostrel {

namespace {

// One line of Stages numbers into elements 1..Stages of a row.
template <class T>
void ReadStageRow(TModelFileLines& in, int stages, T* row) {
  std::vector<double> values;
  std::string problem;
  if (!ReadNumberRow(in.Next(), stages, values, problem)) in.Fail(problem);
  for (int c = 1; c <= stages; ++c) row[c] = T(values[std::size_t(c)]);
}

// The relative-dispersal text of a stage as rebuilt from its number: fixed point with 6
// significant digits (2 above 100) and 8 decimals, cut to 10 characters by the field.
std::string StageDispersalText(float value) {
  return FloatToStrFixed(value, value > 100.0f ? 2 : 6, 8, '.');
}

}  // namespace

void ReadStageDispersal(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgInputData);
  ReadStageRow(in, model.Stages(), model.StMig[1]);
}

void ReadCatastropheEffects(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgInputData);
  const int n = model.Stages();
  for (int cat = 1; cat <= 2; ++cat) {
    if (!in.From(cat == 1 ? 4 : 22)) continue;
    MatrixR& effects = model.CatEffMats(cat);
    for (int i = 1; i <= n; ++i) ReadStageRow(in, n, effects[std::size_t(i)]);
    ReadStageRow(in, n, model.CatEffNsts(cat)[1]);
  }
}

void ReadInitialAbundances(TModelFileLines& in, TVostrel& model, int pops, bool stageOnly) {
  in.SetSection(kMsgInputData);
  for (int p = 1; p <= pops; ++p) {
    if (stageOnly) in.Next();
    else ReadStageRow(in, model.Stages(), model.StInit[std::size_t(p)]);
  }
}

void ReadStageBlock(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgStageData);
  for (int s = 1; s <= model.Stages(); ++s) {
    StagePropType& stage = model.StProp[std::size_t(s)];
    InitializeStagePropType(uint32_t(s), stage);
    stage.WeightStr = "1";
    if (in.From(22)) {
      stage.StName = in.Next();
      stage.WeightStr = in.Next();
      stage.Exclude = GetBoolean(in.Next());
      if (in.From(31)) stage.BasisForDD = GetBoolean(in.Next());
      if (in.From(33)) {
        double breeding = 1.0;
        stage.Breeding = ReadNumber(in.Next(), breeding) ? breeding : 1.0;
      }
    }
    stage.StMigStr = StageDispersalText(model.StMig[1][s]);
  }
}

void WriteStageDispersal(TextFileWriter& out, const TVostrel& model) {
  out.WriteLine(NumberRow(model.StMig[1], model.Stages(), 5, 6));
}

void WriteCatastropheEffects(TextFileWriter& out, const TVostrel& model) {
  const int n = model.Stages();
  for (const MatrixR* effects : {&model.CatEffMat, &model.Cat2EffMat}) {
    for (int i = 1; i <= n; ++i) out.WriteLine(NumberRow((*effects)[std::size_t(i)], n, 5, 6));
    const MatrixR& perStage = effects == &model.CatEffMat ? model.CatEffNst : model.Cat2EffNst;
    out.WriteLine(NumberRow(perStage[1], n, 5, 6));
  }
}

void WriteInitialAbundances(TextFileWriter& out, const TVostrel& model) {
  const int n = model.Stages();
  int decimals = 0;
  for (int p = 1; p <= model.Pops; ++p)
    for (int s = 1; s <= n; ++s)
      decimals = std::max(decimals, SignificantDecimalPlaces(3, model.StInit[std::size_t(p)][s]));
  for (int p = 1; p <= model.Pops; ++p) out.WriteLine(NumberRow(model.StInit[std::size_t(p)], n, 1, decimals));
}

void WriteStageBlock(TextFileWriter& out, const TVostrel& model) {
  for (int s = 1; s <= model.Stages(); ++s) {
    const StagePropType& stage = model.StProp[std::size_t(s)];
    out.WriteLine(stage.StName);
    out.WriteLine(stage.WeightStr);
    out.WriteLine(FileBool(stage.Exclude));
    out.WriteLine(FileBool(stage.BasisForDD));
    out.WriteLine(InternalFullFloatToStr(stage.Breeding));  // never through the display format
  }
}

}  // namespace vostrel
