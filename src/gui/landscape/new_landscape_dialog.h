#pragma once
// TNewLandscapeForm: File > New from Habitat Map. The user chooses a suitability raster, the
// threshold and neighbourhood that make its patches, the template model, how the patches'
// carrying capacity and initial abundance follow from their cells, the distances between
// them, and where the new model goes. The preview beside the fields shows the raster with the
// patches found at the current settings and says how many there are, how many were dropped and
// their total K; it follows every change (computed on a worker thread). Accept writes the
// landscape description and the model with its map file, patch table and patch raster
// (landscape_maker.h) with a progress window, and leaves the new model's file name for the
// main window to open. Every problem shows in the dialog naming the file or the field.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "gui/landscape/landscape_maker.h"
#include "gui/landscape/landscape_preview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vostrel {

class TLandscapePreviewer;
class TLandscapePreviewView;
class TNumberField;
class TVostrel;

class TNewLandscapeForm : public QDialog {
  Q_OBJECT
 public:
  // Asks for a file or folder: (caption, filter; empty for a folder, the current text) → the
  // choice or empty. The default shows a file dialog; tests replace it.
  using TChooser = std::function<QString(const QString& caption, const QString& filter, const QString& current)>;

  explicit TNewLandscapeForm(QWidget* parent = nullptr);
  ~TNewLandscapeForm() override;

  void SetChooser(TChooser chooser) { FChooser = std::move(chooser); }
  // The fields, for the tests and for a caller that fills them in.
  void SetSuitability(const QString& path);
  void SetTemplate(const QString& path);
  void SetOutput(const QString& folder, const QString& name);
  TNumberField* ThresholdField() const { return FThreshold; }
  TNumberField* NeighbourhoodField() const { return FNeighbourhood; }
  TNumberField* MinimumCellsField() const { return FMinimumCells; }
  TNumberField* DensityField() const { return FDensity; }
  QLineEdit* FormulaField() const { return FFormula; }
  QRadioButton* FormulaChoice() const { return FByFormula; }
  TNumberField* FractionField() const { return FFraction; }
  QComboBox* DistanceField() const { return FDistance; }
  QLineEdit* ResistanceField() const { return FResistance; }
  TNumberField* ReachField() const { return FReach; }

  // The choices as the fields hold them; empty with the problem (naming the field) when one
  // cannot be read.
  std::optional<TLandscapeChoices> Choices(QString& problem) const;
  // What the dialog says is wrong now (empty when nothing).
  QString Problem() const;
  // The preview shown last, and its summary ("3 patches, 1 dropped, total K 1250").
  const TLandscapePreview& Preview() const { return FPreview; }
  QString Summary() const;
  QString RangeText() const;
  // Whether a preview is being computed or waits to be.
  bool PreviewPending() const;
  // Accept's results: the model written and the raster it came from.
  const QString& ModelFile() const { return FModelFile; }
  const QString& SuitabilityFile() const { return FSuitabilityFile; }

 signals:
  // A preview was shown.
  void PreviewShown();

 public slots:
  void accept() override;
  void reject() override;

 private:
  QWidget* BuildHabitatBox();
  QWidget* BuildPopulationBox();
  QWidget* BuildDistanceBox();
  QWidget* BuildOutputBox();
  QWidget* FileRow(QLineEdit*& edit, const QString& objectName, const QString& caption, const QString& filter);
  void FieldsChanged();
  void ShowPreview(const TLandscapePreview& preview);
  void ShowProblem(const QString& problem);
  bool Make(const TLandscapeChoices& choices);
  void UpdateEnabling();

  TChooser FChooser;
  std::unique_ptr<TVostrel> FCapacity;
  TLandscapePreviewer* FPreviewer = nullptr;
  TLandscapePreviewView* FPreviewView = nullptr;
  QLineEdit *FSuitability = nullptr, *FTemplate = nullptr, *FFolder = nullptr, *FName = nullptr;
  QLineEdit *FFormula = nullptr, *FResistance = nullptr;
  TNumberField *FThreshold = nullptr, *FNeighbourhood = nullptr, *FMinimumCells = nullptr, *FDensity = nullptr;
  TNumberField *FFraction = nullptr, *FReach = nullptr;
  QRadioButton *FByDensity = nullptr, *FByFormula = nullptr;
  QComboBox* FDistance = nullptr;
  QLabel *FRange = nullptr, *FSummary = nullptr, *FBusy = nullptr, *FProblem = nullptr;
  TLandscapePreview FPreview;
  QString FPreviewProblem;     // of the last preview
  bool FThresholdTyped = false;  // else the threshold follows the raster's values
  bool FOutputTyped = false;     // else the output follows the template and the raster
  bool FMaking = false;          // Accept is making the model
  QString FModelFile, FSuitabilityFile;
};

}  // namespace vostrel
