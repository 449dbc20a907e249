/*
 * Polygonizes band 1 of the patch raster with GDAL into an in-memory vector layer, one polygon per
 * connected piece with its cell value in the field "patch". It then gathers the pieces of each
 * positive value into one multipolygon and exports each as little-endian well-known binary,
 * together with its area.
 */
#include "landscape/patch_polygons.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <map>
#include <memory>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/raster.h"
#include "landscape/vsi_door.h"

namespace vostrel {
namespace {

struct TCloseDataset {
  void operator()(void* dataset) const { GDALClose(dataset); }
};
using TDataset = std::unique_ptr<void, TCloseDataset>;
struct TDestroyGeometry {
  void operator()(void* geometry) const { OGR_G_DestroyGeometry(static_cast<OGRGeometryH>(geometry)); }
};
using TGeometry = std::unique_ptr<void, TDestroyGeometry>;

}  // namespace

std::vector<TPatchShape> PatchShapes(const TRaster& patchRaster) {
  const std::string& path = patchRaster.Path();
  InstallGdalFileDoor();
  TQuietGdal quiet;
  TDataset raster(GDALOpenEx(GdalFileDoorName(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr,
                             nullptr));
  if (!raster) throw ELandscapeError("The file " + path + " is not a raster" + GdalReason());
  // The Memory driver's dataset, created with no size or bands, only holds the layer that
  // polygonizing fills; the layer belongs to it.
  TDataset memory(GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr));
  if (!memory) throw ELandscapeError("Cannot polygonize the patch raster " + path + GdalReason());
  OGRLayerH layer = GDALDatasetCreateLayer(memory.get(), "pieces", nullptr, wkbPolygon, nullptr);
  OGRFieldDefnH field = OGR_Fld_Create("patch", OFTInteger);
  const bool made = layer != nullptr && OGR_L_CreateField(layer, field, TRUE) == OGRERR_NONE;
  OGR_Fld_Destroy(field);
  GDALRasterBandH band = GDALGetRasterBand(raster.get(), 1);
  // The band's own mask leaves out its no-data cells; cells of 0 are left out below.
  if (!made || GDALPolygonize(band, GDALGetMaskBand(band), layer, 0, nullptr, nullptr, nullptr) != CE_None)
    throw ELandscapeError("Cannot polygonize the patch raster " + path + GdalReason());

  // The pieces of each patch, gathered by number.
  std::map<int32_t, TGeometry> shapes;
  OGR_L_ResetReading(layer);
  while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
    const int32_t patch = OGR_F_GetFieldAsInteger(feature, 0);
    // Values of 0 or below are no patch; std::map keeps the patches in increasing number.
    if (patch > 0) {
      TGeometry& shape = shapes[patch];
      if (!shape) shape.reset(OGR_G_CreateGeometry(wkbMultiPolygon));
      // The multipolygon owns the stolen geometry from here on, so destroying the feature next
      // does not free it.
      OGR_G_AddGeometryDirectly(static_cast<OGRGeometryH>(shape.get()), OGR_F_StealGeometry(feature));
    }
    OGR_F_Destroy(feature);
  }

  std::vector<TPatchShape> result;
  result.reserve(shapes.size());
  for (const auto& [patch, shape] : shapes) {
    auto geometry = static_cast<OGRGeometryH>(shape.get());
    TPatchShape s;
    s.Patch = patch;
    s.Area = OGR_G_Area(geometry);
    s.Wkb.resize(static_cast<size_t>(OGR_G_WkbSize(geometry)));
    OGR_G_ExportToWkb(geometry, wkbNDR, reinterpret_cast<unsigned char*>(s.Wkb.data()));
    result.push_back(std::move(s));
  }
  return result;
}

}  // namespace vostrel
