#pragma once
// TPopulationMapView: a widget showing the population map of a document's model, scaled to
// fit the widget. The main window shows the model as it stands, with dispersal lines and the
// document's landscape map file; the simulation window shows a run's snapshots, with
// dispersal lines and without the landscape. The map is composed in an off-screen image and
// copied onto the screen in one piece.

#include <QImage>
#include <QWidget>
#include <vector>

#include "report/map/landscape_map.h"
#include "report/map/population_map.h"

namespace vostrel {

class TDocument;

class TPopulationMapView : public QWidget {
  Q_OBJECT
 public:
  // `document` (not owned) outlives the view.
  TPopulationMapView(const TDocument& document, bool drawLandscape, QWidget* parent = nullptr);

  // The model changed (another model, other populations, another map file): read it again.
  void ModelChanged();
  // A running simulation's current values (index 0 is population 1).
  void ShowRunValues(const std::vector<float>& abundance, const std::vector<float>& capacity);
  // The map as it would be drawn at `size` (also what the screen shows).
  QImage Render(QSize size) const;

  const std::vector<TMapPopulation>& Populations() const { return FPopulations; }
  bool HasLandscape() const { return FHasLandscape; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Recompose();
  TMapStyle Style() const;

  const TDocument& FDocument;
  bool FDrawLandscape;
  bool FHasLandscape = false;
  TLandscapeMap FLandscape;
  std::vector<TMapPopulation> FPopulations;
  std::vector<TMapLink> FLinks;
  QImage FImage;
};

}  // namespace vostrel
