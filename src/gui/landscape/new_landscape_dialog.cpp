/*
 * Builds the New from Habitat Map form and keeps it in step with its fields. Every edit runs
 * FieldsChanged, which fills the output folder and name until the user types them, checks the
 * fields with Choices, and sends a preview request to the previewer, whose results come back in
 * ShowPreview. ShowPreview may set a threshold from the raster's values and call FieldsChanged
 * again. Accept checks once more, and Make then runs TLandscapeMaker's steps in order, asking
 * before any file is replaced. The problem line shows a field's problem first, and the preview's
 * only when the fields have none.
 */
#include "gui/landscape/new_landscape_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

#include "config/capacity.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/common/busy_notice.h"
#include "gui/landscape/landscape_build_progress.h"
#include "gui/landscape/landscape_capacity.h"
#include "gui/landscape/landscape_preview_view.h"
#include "gui/landscape/landscape_previewer.h"
#include "gui/map/habitat_raster_setting.h"
#include "landscape/formula.h"
#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

const QString kModelFilter = "Model files (*.mp *.MP);;All Files (*)";

// Numbers shown to the user in the reading form that ReadingNumberText gives.
QString Plain(double value) { return QString::fromStdString(ReadingNumberText(value)); }

// A row of `form`: a number field of the common width with the words after it (its unit, or a
// note) to its right; `label` (a label names the field as its buddy, or a radio button) before.
void AddNumberRow(QFormLayout* form, QWidget* label, TNumberField* field, QLabel* after) {
  // Every number field gets the width of 26 zeros in its own font, so the fields of all boxes line
  // up.
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(26, '0')));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(field);
  if (after) row->addWidget(after);
  row->addStretch(1);
  form->addRow(label, row);
  // Only a QLabel can have a buddy; a radio button in the label's place stays without one.
  if (auto* l = qobject_cast<QLabel*>(label)) l->setBuddy(field);
}

QLabel* Words(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

TNewLandscapeForm::TNewLandscapeForm(QWidget* parent)
    : QDialog(parent), FCapacity(RoomyLandscapeModel()) {
  setObjectName("NewLandscapeForm");
  setWindowTitle("New from Habitat Map");
  // An empty filter asks for a folder, which is how the output row browses; every other row asks
  // for a file.
  FChooser = [this](const QString& caption, const QString& filter, const QString& current) {
    if (filter.isEmpty()) return QFileDialog::getExistingDirectory(this, caption, current);
    return QFileDialog::getOpenFileName(this, caption, current, filter);
  };
  // The previewer is a child of the dialog, so Qt deletes it with the dialog.
  FPreviewer = new TLandscapePreviewer(*FCapacity, this);
  connect(FPreviewer, &TLandscapePreviewer::Ready, this, &TNewLandscapeForm::ShowPreview);
  // The busy label follows the previewer's Busy signal.
  connect(FPreviewer, &TLandscapePreviewer::Busy, this, [this](bool busy) { FBusy->setVisible(busy); });

  auto* fields = new QVBoxLayout;
  fields->addWidget(BuildHabitatBox());
  fields->addWidget(BuildPopulationBox());
  fields->addWidget(BuildDistanceBox());
  fields->addWidget(BuildOutputBox());
  fields->addStretch(1);

  auto* previewBox = new QGroupBox("Preview", this);
  auto* previewLayout = new QVBoxLayout(previewBox);
  FPreviewView = new TLandscapePreviewView(previewBox);
  FPreviewView->SetText("Choose a suitability raster to see its patches.");
  previewLayout->addWidget(FPreviewView, 1);
  FSummary = new QLabel(previewBox);
  FSummary->setObjectName("PreviewSummary");
  FSummary->setWordWrap(true);
  previewLayout->addWidget(FSummary);
  // The legend's squares take the same colours that the preview paints.
  auto* legend = new QLabel(
      QString("<span style='color:%1'>&#9632;</span> patches kept &nbsp; <span style='color:%2'>&#9632;</span> "
              "dropped (too small, or K below 1)")
          .arg(QColor(PreviewPatchColour()).name(), QColor(PreviewDroppedColour()).name()),
      previewBox);
  previewLayout->addWidget(legend);
  FBusy = new QLabel("Finding patches\u2026", previewBox);
  FBusy->setObjectName("PreviewBusy");
  FBusy->setVisible(false);
  previewLayout->addWidget(FBusy);

  auto* columns = new QHBoxLayout;
  columns->addLayout(fields, 0);
  columns->addWidget(previewBox, 1);

  FProblem = new QLabel(this);
  FProblem->setObjectName("Problem");
  FProblem->setWordWrap(true);
  FProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FProblem->setStyleSheet("color: #b00020");
  FProblem->setVisible(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("Make Model");
  // Both buttons go to this class's own accept and reject, which refuse while a model is being
  // made.
  connect(buttons, &QDialogButtonBox::accepted, this, &TNewLandscapeForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TNewLandscapeForm::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(FProblem);
  layout->addWidget(buttons);
  // Sets the starting enabled state: density chosen and centre distances, so the resistance and
  // reach fields start disabled.
  UpdateEnabling();
  resize(1040, 660);
}

TNewLandscapeForm::~TNewLandscapeForm() = default;

QWidget* TNewLandscapeForm::FileRow(QLineEdit*& edit, const QString& objectName, const QString& caption,
                                    const QString& filter) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit(row);
  edit->setObjectName(objectName);
  edit->setMinimumWidth(260);
  auto* browse = new QPushButton("Browse...", row);
  browse->setObjectName(objectName + "Browse");
  layout->addWidget(edit, 1);
  layout->addWidget(browse);
  // The lambda captures a copy of the pointer, because edit is a reference to the member that is
  // being filled in.
  QLineEdit* target = edit;
  connect(browse, &QPushButton::clicked, this, [this, target, caption, filter] {
    const QString chosen = FChooser(caption, filter, target->text());
    // A cancelled chooser returns an empty string and leaves the field as it was; a chosen file
    // goes through setText, which fires textChanged like typing does.
    if (!chosen.isEmpty()) target->setText(chosen);
  });
  connect(edit, &QLineEdit::textChanged, this, &TNewLandscapeForm::FieldsChanged);
  return row;
}

QWidget* TNewLandscapeForm::BuildHabitatBox() {
  auto* box = new QGroupBox("Habitat patches", this);
  auto* form = new QFormLayout(box);
  auto* raster = FileRow(FSuitability, "Suitability", "Suitability Raster", RasterFileFilter());
  form->addRow("&Suitability raster:", raster);
  // The label that addRow made from the string gets the line edit as its buddy, rather than the
  // row widget, so its shortcut key focuses the text.
  static_cast<QLabel*>(form->labelForField(raster))->setBuddy(FSuitability);
  FThreshold = new TNumberField(box);
  FThreshold->setObjectName("Threshold");
  // Negative thresholds are allowed, because suitability values need not start at 0.
  FThreshold->SetAllowNegative(true);
  FThreshold->setToolTip("Cells whose suitability is at or above the threshold are habitat");
  FRange = new QLabel(box);
  FRange->setObjectName("Range");
  AddNumberRow(form, Words("T&hreshold:", box), FThreshold, FRange);
  FNeighbourhood = new TNumberField(box);
  FNeighbourhood->setObjectName("Neighbourhood");
  FNeighbourhood->setToolTip("Habitat cells whose centres lie within this distance (map units) form one patch; "
                             "empty: the cell diagonal (8 neighbours)");
  AddNumberRow(form, Words("&Neighbourhood:", box), FNeighbourhood, Words("map units", box));
  FMinimumCells = new TNumberField(box);
  FMinimumCells->setObjectName("MinimumCells");
  FMinimumCells->SetWholeNumbers(true);
  // A whole number from 1 upward; the third argument is the words shown when a number is refused.
  FMinimumCells->SetRange(1, 1e12, "at least 1 cell");
  FMinimumCells->setText("1");
  FMinimumCells->setToolTip("Patches of fewer cells are dropped");
  AddNumberRow(form, Words("&Minimum cells:", box), FMinimumCells, nullptr);
  for (TNumberField* f : {FThreshold, FNeighbourhood, FMinimumCells})
    connect(f, &QLineEdit::textChanged, this, &TNewLandscapeForm::FieldsChanged);
  return box;
}

QWidget* TNewLandscapeForm::BuildPopulationBox() {
  auto* box = new QGroupBox("Populations", this);
  auto* form = new QFormLayout(box);
  auto* templ = FileRow(FTemplate, "Template", "Template Model", kModelFilter);
  form->addRow("T&emplate model:", templ);
  static_cast<QLabel*>(form->labelForField(templ))->setBuddy(FTemplate);
  FByDensity = new QRadioButton("&Density:", box);
  FByFormula = new QRadioButton("&Formula:", box);
  auto* group = new QButtonGroup(box);
  group->addButton(FByDensity);
  group->addButton(FByFormula);
  FByDensity->setChecked(true);
  FDensity = new TNumberField(box);
  FDensity->setObjectName("Density");
  FDensity->SetRange(0, 1e12, "at least 0");
  FDensity->setText("1");
  AddNumberRow(form, FByDensity, FDensity, Words("\u00d7 total suitability", box));
  FFormula = new QLineEdit(box);
  FFormula->setObjectName("Formula");
  FFormula->setPlaceholderText("of area, cells, total, mean");
  FFormula->setToolTip("K of a patch: numbers, + - * / ^, exp, log, sqrt, min, max, pow and the patch's area "
                       "(map units squared), cells, total and mean suitability");
  form->addRow(FByFormula, FFormula);
  // Placed at row 1, between the template row and the density row, as a heading over the two ways
  // of finding K.
  form->insertRow(1, QString(), new QLabel("Carrying capacity of a patch:", box));
  FFraction = new TNumberField(box);
  FFraction->setObjectName("Fraction");
  FFraction->SetRange(0, 1e6, "at least 0");
  FFraction->SetNumber(0.5);
  AddNumberRow(form, Words("&Initial abundance:", box), FFraction, Words("\u00d7 K", box));
  for (QLineEdit* f : {static_cast<QLineEdit*>(FDensity), FFormula, static_cast<QLineEdit*>(FFraction)})
    connect(f, &QLineEdit::textChanged, this, &TNewLandscapeForm::FieldsChanged);
  // Only one button's toggled signal is needed: in the group, switching the choice toggles both
  // buttons.
  connect(FByDensity, &QRadioButton::toggled, this, &TNewLandscapeForm::FieldsChanged);
  // The choice of a way goes on to its field.
  connect(FByDensity, &QRadioButton::clicked, FDensity, [this] { FDensity->setFocus(); });
  connect(FByFormula, &QRadioButton::clicked, FFormula, [this] { FFormula->setFocus(); });
  // textEdited comes only from the user, so typing a formula chooses it, while text set by code
  // does not.
  connect(FFormula, &QLineEdit::textEdited, this, [this] { FByFormula->setChecked(true); });
  return box;
}

QWidget* TNewLandscapeForm::BuildDistanceBox() {
  auto* box = new QGroupBox("Distances between patches", this);
  auto* form = new QFormLayout(box);
  FDistance = new QComboBox(box);
  FDistance->setObjectName("Distance");
  // The items' order must follow TLandscapeDistance, because the index is cast to that enum in
  // UpdateEnabling and Choices.
  FDistance->addItems({"Between centres", "Between edges", "Least cost over a resistance raster"});
  form->addRow("Distance &kind:", FDistance);
  auto* resistance = FileRow(FResistance, "Resistance", "Resistance Raster", RasterFileFilter());
  form->addRow("&Resistance raster:", resistance);
  static_cast<QLabel*>(form->labelForField(resistance))->setBuddy(FResistance);
  FReach = new TNumberField(box);
  FReach->setObjectName("Reach");
  FReach->setPlaceholderText("as far as dispersal reaches");
  FReach->setToolTip("The largest least-cost distance searched; empty: as far as the dispersal and correlation "
                     "functions reach");
  AddNumberRow(form, Words("Rea&ch:", box), FReach, Words("map units", box));
  connect(FDistance, &QComboBox::currentIndexChanged, this, &TNewLandscapeForm::FieldsChanged);
  connect(FReach, &QLineEdit::textChanged, this, &TNewLandscapeForm::FieldsChanged);
  return box;
}

QWidget* TNewLandscapeForm::BuildOutputBox() {
  auto* box = new QGroupBox("New model", this);
  auto* form = new QFormLayout(box);
  auto* folder = FileRow(FFolder, "Folder", "Output Folder", QString());
  form->addRow("&Output folder:", folder);
  static_cast<QLabel*>(form->labelForField(folder))->setBuddy(FFolder);
  FName = new QLineEdit(box);
  FName->setObjectName("Name");
  FName->setToolTip("Writes NAME.json (the description), NAME.mp, NAME.map, NAME-patches.csv and NAME-patches.tif");
  form->addRow("N&ame:", FName);
  connect(FName, &QLineEdit::textChanged, this, &TNewLandscapeForm::FieldsChanged);
  return box;
}

void TNewLandscapeForm::SetSuitability(const QString& path) { FSuitability->setText(path); }
void TNewLandscapeForm::SetTemplate(const QString& path) { FTemplate->setText(path); }
void TNewLandscapeForm::SetOutput(const QString& folder, const QString& name) {
  FFolder->setText(folder);
  FName->setText(name);
  FOutputTyped = true;
}

void TNewLandscapeForm::UpdateEnabling() {
  FDensity->setEnabled(FByDensity->isChecked());
  const bool leastCost = FDistance->currentIndex() == int(TLandscapeDistance::LeastCost);
  // The row widget holds the edit and its Browse button, so both are disabled together.
  FResistance->parentWidget()->setEnabled(leastCost);
  FReach->setEnabled(leastCost);
}

std::optional<TLandscapeChoices> TNewLandscapeForm::Choices(QString& problem) const {
  TLandscapeChoices c;
  // Only the first problem is kept: once one is recorded, every later number gives nullopt and the
  // callers fall back to their value_or defaults, which are never used because no choices are
  // returned.
  const auto number = [&problem](const TNumberField* field, const QString& name) -> std::optional<double> {
    if (!problem.isEmpty()) return std::nullopt;
    if (const std::string refusal = field->Check(); !refusal.empty())
      problem = name + ": " + QString::fromStdString(refusal);
    else if (const TTypedNumber v = field->Number(); !v)
      problem = name + ": a number is needed";
    else
      return *v;
    return std::nullopt;
  };
  const auto optionalNumber = [&](const TNumberField* field, const QString& name) -> std::optional<double> {
    // An empty field is a valid "none", not a problem.
    return field->text().trimmed().isEmpty() ? std::nullopt : number(field, name);
  };
  c.Suitability = FSuitability->text().trimmed().toStdString();
  // Checked first, so an empty raster field is the problem shown above any other.
  if (c.Suitability.empty()) problem = "Suitability raster: choose the habitat suitability raster";
  c.Threshold = number(FThreshold, "Threshold").value_or(0);
  c.Neighbourhood = optionalNumber(FNeighbourhood, "Neighbourhood");
  // Written as !(x >= 0) so that NaN is refused too.
  if (problem.isEmpty() && c.Neighbourhood && !(*c.Neighbourhood >= 0)) problem = "Neighbourhood: at least 0";
  // The field accepts whole numbers only, so the cast drops nothing.
  c.MinimumCells = (long long)(number(FMinimumCells, "Minimum cells").value_or(1));
  if (FByDensity->isChecked()) {
    // When an earlier problem exists, Density stays empty, but the choices are then not returned.
    c.Density = number(FDensity, "Density");
  } else {
    c.Formula = FFormula->text().trimmed().toStdString();
    if (problem.isEmpty()) {
      try {
        // The formula is built only to see whether it parses with the landscape variables; the
        // object is dropped at once.
        TFormula(c.Formula, LandscapeFormulaVariables());
      } catch (const std::exception& e) {
        problem = "Formula: " + QString::fromStdString(e.what());
      }
    }
  }
  c.FractionOfK = number(FFraction, "Initial abundance").value_or(0);
  c.Distance = TLandscapeDistance(FDistance->currentIndex());
  if (c.Distance == TLandscapeDistance::LeastCost) {
    c.Resistance = FResistance->text().trimmed().toStdString();
    if (problem.isEmpty() && c.Resistance.empty()) problem = "Resistance raster: choose the raster of costs";
    c.Reach = optionalNumber(FReach, "Reach");
    if (problem.isEmpty() && c.Reach && !(*c.Reach > 0)) problem = "Reach: above 0";
  }
  // The template, folder and name are not checked here; Prepare checks them when the model is
  // made.
  c.Template = FTemplate->text().trimmed().toStdString();
  c.Folder = FFolder->text().trimmed().toStdString();
  c.Name = FName->text().trimmed().toStdString();
  if (!problem.isEmpty()) return std::nullopt;
  return c;
}

void TNewLandscapeForm::FieldsChanged() {
  // The dialog fills the threshold and the output with the signals blocked: a change seen here
  // is the user's, and they stay as typed.
  if (sender() == FThreshold) FThresholdTyped = true;
  if (sender() == FFolder || sender() == FName) FOutputTyped = true;
  UpdateEnabling();
  // The output follows the raster (its name) and the template (its folder, where its data files
  // lie) until the user types one.
  if (!FOutputTyped) {
    const QFileInfo raster(FSuitability->text().trimmed()), templ(FTemplate->text().trimmed());
    const QSignalBlocker blockFolder(FFolder), blockName(FName);
    // The folder comes from the template when one is given, otherwise from the raster.
    if (!FTemplate->text().trimmed().isEmpty()) FFolder->setText(templ.absolutePath());
    else if (!FSuitability->text().trimmed().isEmpty()) FFolder->setText(raster.absolutePath());
    // The raster's complete base name: maps/oak.suit.tif gives oak.suit.
    if (!FSuitability->text().trimmed().isEmpty()) FName->setText(raster.completeBaseName());
  }
  QString problem;
  const std::optional<TLandscapeChoices> choices = Choices(problem);
  ShowProblem(problem);
  // Nothing can be previewed without a raster, but the problem line is updated anyway.
  if (FSuitability->text().trimmed().isEmpty()) return;
  TLandscapePreviewRequest request;
  request.CapacityPops = CurrentCapacity().MaxPops;
  request.Suitability = FSuitability->text().trimmed().toStdString();
  // No threshold yet: the preview reads the raster, whose values give the first one.
  request.Threshold = FThreshold->Number().value_or(std::nan(""));
  if (choices) {
    request.Neighbourhood = choices->Neighbourhood;
    request.MinimumCells = choices->MinimumCells;
    // A density becomes the formula total × density, so the preview computes K the same way for
    // both choices; density 2 gives "total * 2".
    request.CarryingCapacity =
        choices->Density ? TFormula("total * " + TableNumberText(*choices->Density), LandscapeFormulaVariables())
                         : TFormula(choices->Formula, LandscapeFormulaVariables());
  } else {
    // The patches still show while another field is being typed.
    if (const TTypedNumber n = FNeighbourhood->Number(); n && *n >= 0) request.Neighbourhood = *n;
    if (const TTypedNumber m = FMinimumCells->Number(); m && *m >= 1) request.MinimumCells = (long long)*m;
  }
  // A threshold the user typed that is not yet a number sends no request; an untyped empty one
  // does, and the preview reads the raster whose values then set it.
  if (std::isnan(request.Threshold) && FThresholdTyped) return;
  // The previewer's default delay is 200 ms, so a run of keystrokes makes only one search.
  FPreviewer->Request(request);
}

void TNewLandscapeForm::ShowPreview(const TLandscapePreview& preview) {
  FPreview = preview;
  if (preview.Raster) {
    const TRasterPreview& r = *preview.Raster;
    // "(sampled)" marks a range taken from a preview that did not read every cell.
    FRange->setText(r.hasValues ? QString("values %1 to %2%3").arg(Plain(r.min), Plain(r.max),
                                                                   r.Whole() ? QString() : QString(" (sampled)"))
                                : QString("no values"));
    const double diagonal = std::hypot(r.grid.CellWidth(), r.grid.CellHeight());
    FNeighbourhood->setPlaceholderText("cell diagonal, " + Plain(diagonal));
    // A threshold nobody typed: the middle of the values (0.5 for values from 0 to 1).
    if (!FThresholdTyped && r.hasValues) {
      // Values from 0 to 1 take 0.5; values from −2 to 8 take 3.
      const double middle = r.min >= 0 && r.max <= 1 ? 0.5 : (r.min + r.max) / 2;
      // The comparison ends the loop: the preview at the new threshold gives the same middle and
      // calls nothing further.
      if (FThreshold->Number() != middle) {
        const QSignalBlocker block(FThreshold);
        FThreshold->SetNumber(middle);
        // Called directly, from a slot that the previewer's signal started, so sender() is the
        // previewer and the threshold still counts as untyped.
        FieldsChanged();  // again at that threshold
      }
    }
    // A pixel's height over its width in map units: 1000 × 500 cells of 30 by 30 drawn at 480 ×
    // 240 gives 30 × 500 / 240 = 62.5 over 30 × 1000 / 480 = 62.5, that is 1.
    const double aspect = r.grid.CellHeight() * r.grid.height / r.height / (r.grid.CellWidth() * r.grid.width / r.width);
    FPreviewView->SetImage(preview.Image, aspect);
    FPreviewView->SetText(QString());
  } else {
    FPreviewView->SetImage(QImage());
    FPreviewView->SetText(QString::fromStdString(preview.Problem));
    FRange->clear();
  }
  FSummary->setText(Summary());
  // The preview's main problem wins over the K problem, and both wait behind any field problem.
  FPreviewProblem = QString::fromStdString(!preview.Problem.empty() ? preview.Problem : preview.KProblem);
  QString problem;
  // The fields are checked again so that a field problem still shows ahead of the preview's new
  // one.
  Choices(problem);
  ShowProblem(problem);
  emit PreviewShown();
}

QString TNewLandscapeForm::Summary() const {
  const TLandscapePreview& p = FPreview;
  // Without a raster, or with a problem, the summary is just that problem, empty when there is
  // none.
  if (!p.Raster || !p.Problem.empty()) return QString::fromStdString(p.Problem);
  // One patch reads "1 patch", any other count "N patches".
  QString text = QString("%1 patch%2").arg(p.Patches).arg(p.Patches == 1 ? "" : "es");
  const int dropped = p.DroppedSmall + p.DroppedForK;
  text += QString(", %1 dropped").arg(dropped);
  if (dropped > 0) text += QString(" (%1 too small, %2 with K below 1)").arg(p.DroppedSmall).arg(p.DroppedForK);
  if (p.HasK) text += ", total K " + Plain(p.TotalK);
  text += "; neighbourhood " + Plain(p.Neighbourhood) + " map units";
  return text;
}

QString TNewLandscapeForm::RangeText() const { return FRange->text(); }

bool TNewLandscapeForm::PreviewPending() const { return FPreviewer->Pending(); }

QString TNewLandscapeForm::Problem() const { return FProblem->text(); }

void TNewLandscapeForm::ShowProblem(const QString& problem) {
  // An empty problem shows the preview's problem instead, and the label hides when both are empty.
  const QString shown = !problem.isEmpty() ? problem : FPreviewProblem;
  FProblem->setText(shown);
  FProblem->setVisible(!shown.isEmpty());
}

void TNewLandscapeForm::reject() {
  // The model being made is finished first: the work cannot be stopped half-way.
  if (!FMaking) QDialog::reject();
}

void TNewLandscapeForm::accept() {
  // Refuses a second accept while Make is running.
  if (FMaking) return;
  QString problem;
  const std::optional<TLandscapeChoices> choices = Choices(problem);
  // Shows why and keeps the dialog open.
  if (!choices) return ShowProblem(problem);
  if (Make(*choices)) QDialog::accept();
}

bool TNewLandscapeForm::Make(const TLandscapeChoices& choices) {
  FMaking = true;
  // The guard clears FMaking on every return, failed or not, so the buttons work again.
  const auto making = qScopeGuard([this] { FMaking = false; });
  TLandscapeMaker maker(choices);
  const auto fail = [&]() {
    // Shows the maker's problem only when there is one, which leaves any message the model writer
    // showed itself in place.
    if (!maker.Problem().empty()) ShowProblem(QString::fromStdString(maker.Problem()));
    return false;
  };
  if (!maker.Prepare()) return fail();
  if (const std::vector<std::string> there = maker.ExistingOutputs(); !there.empty()) {
    QString list;
    for (const std::string& f : there) list += "\n" + QFileInfo(QString::fromStdString(f)).fileName();
    // Any answer but Yes stops before a file is written, with no problem shown.
    if (QMessageBox::question(this, windowTitle(), "These files are there already; replace them?" + list) !=
        QMessageBox::Yes)
      return false;
  }
  if (!maker.WriteDescription()) return fail();

  if (!BuildLandscapeWithProgress(this, windowTitle(), maker)) return fail();
  {
    // A large raster's patch raster and outlines take a moment to write.
    TBusyNotice notice(this, "Writing the model\u2026", maker.Work().Patches.grid.CellCount() > 4'000'000);
    if (!maker.WriteOutputs()) return fail();
  }
  // The new model's file and the raster's absolute path are kept for the dialog's caller.
  FModelFile = QString::fromStdString(maker.Outputs().Model);
  FSuitabilityFile = QFileInfo(QString::fromStdString(choices.Suitability)).absoluteFilePath();
  return true;
}

}  // namespace vostrel
