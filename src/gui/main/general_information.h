#pragma once
// The general information list of the main window: its 21 lines, each a label, the value the
// model gives it, the hint shown while the mouse is over it, and the editor that clicking the
// line opens. Plain data, so that the lines can be checked without a window.

#include <array>
#include <string>

namespace vostrel {

class TVostrel;

// The model dialogs the lines and the Model menu open.
enum class TModelEditor {
  GeneralInformation, DensityDependence, Stages, SexStructure, StageMatrix, StdDevMatrix, Populations,
  InitialAbundances, Stochasticity, Catastrophes, Dispersal, Correlation, PopulationManagement
};

struct TGeneralInformationRec {
  const char* FLabel;
  const char* FHint;
  TModelEditor FEditor;
  int FEditorPage;  // the catastrophes dialog opens on this page (1 or 2); else 0
};

inline constexpr int kGeneralInformationLines = 21;
extern const std::array<TGeneralInformationRec, kGeneralInformationLines> GeneralInformationData;

// The value each line shows for the model.
std::array<std::string, kGeneralInformationLines> GeneralInformationValues(const TVostrel& model);

// "function", "matrix" or "none".
std::string DispersalKindText(const TVostrel& model);
std::string CorrelationKindText(const TVostrel& model);

// The dialog's title as the Model menu names it, without the accelerator.
const char* ModelEditorTitle(TModelEditor editor);

}  // namespace vostrel
