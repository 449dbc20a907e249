#pragma once
// The habitat raster shown under the map of each model file, kept in the program's settings by
// the model file's absolute name, so that a model opened again shows the raster chosen for it.

#include <QString>

namespace vostrel {

// The raster chosen for `modelFile`; empty when none.
QString HabitatRasterOf(const QString& modelFile);
// Remembers `raster` for `modelFile` (an empty raster forgets it). A model without a file of
// its own (a new model) keeps nothing.
void SetHabitatRasterOf(const QString& modelFile, const QString& raster);

// The file dialogs' filter for rasters: the usual extensions first, then any file (GDAL reads
// many more).
QString RasterFileFilter();

}  // namespace vostrel
