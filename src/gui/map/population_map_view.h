#pragma once
// TPopulationMapView: a widget showing the population map of a document's model, scaled to
// fit the widget. The main window shows the model as it stands, with dispersal lines and the
// document's landscape map file; the simulation window shows a run's snapshots, with
// dispersal lines and without the landscape. Both can show a habitat raster under the map, the
// one remembered for the model file. The map is composed in an off-screen image and
// copied onto the screen in one piece.
//
// For maps of many populations the view adds a frame with the coordinates, zoom (the wheel,
// about the pointer) and pan (dragging), a tooltip with the population's name, N, K and N/K,
// a choice of dispersal lines (all, the strongest, none; kept in the settings) and Fit, which
// undoes zoom and pan. A click on a population announces it.

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "report/map/landscape_map.h"
#include "report/map/population_map.h"

class QComboBox;
class QToolButton;

namespace vostrel {

class TDocument;
class THabitatRasterLayer;

class TPopulationMapView : public QWidget {
  Q_OBJECT
 public:
  // `document` (not owned) outlives the view.
  TPopulationMapView(const TDocument& document, bool drawLandscape, QWidget* parent = nullptr);
  ~TPopulationMapView() override;

  // The model changed (another model, other populations, another map file): read it again.
  void ModelChanged();
  // A running simulation's current values (index 0 is population 1).
  void ShowRunValues(const std::vector<float>& abundance, const std::vector<float>& capacity);
  // The map as it would be drawn at `size`, in pixels of `ratio` device pixels a side (the
  // screen's, for what it shows: sharp on a high-density screen).
  QImage Render(QSize size, qreal ratio = 1) const;

  // The habitat raster under the map (habitat_raster_layer.h): `path` read and shown, and
  // remembered for the document's model file; an empty path hides it and forgets it. The
  // message naming the file when it cannot be read (the raster shown before stays); empty when
  // it was read.
  std::string SetHabitatRaster(const QString& path);
  // The raster shown, empty when none.
  QString HabitatRaster() const;

  const std::vector<TMapPopulation>& Populations() const { return FPopulations; }
  bool HasLandscape() const { return FHasLandscape; }

  // Where the populations stand on the screen now.
  TMapLayout Layout() const;
  // The population (1-based) under a point of the widget; 0 when none.
  int PopulationAt(QPoint point) const;
  // The tooltip of population `population` (1-based).
  QString PopulationTip(int population) const;
  void SetLines(TMapLines lines);
  TMapLines Lines() const { return FLines; }
  // Zooms by `factor` keeping the map point under `at` in place.
  void ZoomAt(QPointF at, double factor);
  void Fit();
  const TMapZoom& Zoom() const { return FZoom; }

 signals:
  // A click on population `population` (1-based).
  void PopulationClicked(int population);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Recompose();
  // Reads `path` (empty: none) into the layer; the message when it cannot be read.
  std::string ReadHabitat(const QString& path);
  TMapStyle Style() const;
  void PlaceControls();

  const TDocument& FDocument;
  bool FDrawLandscape;
  bool FHasLandscape = false;
  TLandscapeMap FLandscape;
  std::unique_ptr<THabitatRasterLayer> FHabitat;
  QString FHabitatModel;  // the model file whose raster was looked up last
  std::vector<TMapPopulation> FPopulations;
  std::vector<TMapLink> FLinks;
  QImage FImage;
  TMapLines FLines = TMapLines::All;
  TMapZoom FZoom;
  QPoint FPressAt, FLastDrag;
  bool FDragged = false, FPressed = false;
  QComboBox* FLinesBox = nullptr;
  QToolButton* FFit = nullptr;
};

}  // namespace vostrel
