/*
 * Stores one raster path per model file in a single settings map, keyed by the model's absolute
 * path. Both the lookup and the setter go through Key, which returns an empty key for an unnamed
 * or untitled model, so such a model never reads or stores anything.
 */
#include "gui/map/habitat_raster_setting.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariantMap>

#include "modelfile/document.h"

namespace vostrel {

namespace {

// One map of names: a file name holds "/", which QSettings would read as groups.
constexpr const char* kKey = "HabitatRasters";

QString Key(const QString& modelFile) {
  if (modelFile.isEmpty() || modelFile == kUntitledDocument) return {};
  return QFileInfo(modelFile).absoluteFilePath();
}

}  // namespace

QString HabitatRasterOf(const QString& modelFile) {
  const QString key = Key(modelFile);
  return key.isEmpty() ? QString() : QSettings().value(kKey).toMap().value(key).toString();
}

void SetHabitatRasterOf(const QString& modelFile, const QString& raster) {
  const QString key = Key(modelFile);
  if (key.isEmpty()) return;
  QSettings settings;
  // The whole map is read, changed in memory and written back as one value, so other models'
  // entries are kept.
  QVariantMap map = settings.value(kKey).toMap();
  if (raster.isEmpty())
    map.remove(key);
  else
    map.insert(key, QFileInfo(raster).absoluteFilePath());
  settings.setValue(kKey, map);
}

QString RasterFileFilter() {
  return "Rasters (*.tif *.tiff *.asc *.img *.vrt *.bil *.flt *.grd *.nc);;All Files (*)";
}

}  // namespace vostrel
