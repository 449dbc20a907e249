// The risk map's GeoPackage: built in GDAL's memory file system, then written whole through the
// output folder (a temporary file renamed over the target).

#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>

#include "landscape/gdal_messages.h"
#include "landscape/landscape_error.h"
#include "landscape/risk_map.h"
#include "landscape/vsi_door.h"
#include "util/output_folder.h"

namespace vostrel {
namespace {

// A folder of its own in /vsimem/, removed with everything SQLite left in it.
class TMemoryFolder {
 public:
  TMemoryFolder() {
    // The shared atomic counter gives each instance its own folder, so concurrent writes in one
    // process never share a memory file.
    static std::atomic<unsigned> counter{0};
    path_ = "/vsimem/vostrel-risk-" + std::to_string(counter++) + "/";
  }
  // Removes the GeoPackage and any side files SQLite left beside it, also when building throws.
  ~TMemoryFolder() { VSIRmdirRecursive(path_.c_str()); }
  TMemoryFolder(const TMemoryFolder&) = delete;
  TMemoryFolder& operator=(const TMemoryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The type follows the name: the two numbers are integers, name is text, and every other field of
// RiskMapFields is real.
OGRFieldType FieldType(const std::string& field) {
  if (field == "patch" || field == "population") return OFTInteger;
  if (field == "name") return OFTString;
  return OFTReal;
}

void SetReal(OGRFeatureH feature, int field, double value) {
  // NaN, the marker of an unknown value, is stored as a null field rather than as a number.
  if (std::isnan(value)) OGR_F_SetFieldNull(feature, field);
  else OGR_F_SetFieldDouble(feature, field, value);
}

// One feature: the shape, and its population's values (null without one).
bool AddFeature(OGRLayerH layer, const TPatchShape& shape, const TRiskPopulation* population, int number) {
  OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
  OGRGeometryH geometry = nullptr;
  // If the WKB does not parse, ok stays false, but the fields are still set and the feature is
  // destroyed below either way.
  bool ok = OGR_G_CreateFromWkb(shape.Wkb.data(), nullptr, &geometry, int(shape.Wkb.size())) == OGRERR_NONE;
  // SetGeometryDirectly hands ownership of the geometry to the feature, which destroys it along
  // with itself.
  if (ok) OGR_F_SetGeometryDirectly(feature, geometry);
  OGR_F_SetFieldInteger(feature, 0, shape.Patch);
  if (population) {
    // Field indices follow RiskMapFields: 0 patch, 1 population, 2 name, and 3 to 8 the six values
    // in the order of the array below.
    OGR_F_SetFieldInteger(feature, 1, number);
    OGR_F_SetFieldString(feature, 2, population->Name.c_str());
    const double values[] = {population->CarryingCapacity,    population->InitialAbundance,
                             population->LocalOccupancy,      population->LocalExtinctionRisk,
                             population->MeanFinalAbundance, population->SdFinalAbundance};
    for (int i = 0; i < 6; ++i) SetReal(feature, 3 + i, values[i]);
  } else {
    // A patch without a population keeps only its patch number; fields 1 to 8 are null.
    for (int i = 1; i < 9; ++i) OGR_F_SetFieldNull(feature, i);
  }
  ok = ok && OGR_L_CreateFeature(layer, feature) == OGRERR_NONE;
  OGR_F_Destroy(feature);
  return ok;
}

void BuildGeoPackage(const std::string& file, const std::string& crsWkt, const std::vector<TPatchShape>& shapes,
                     const std::vector<TRiskPatch>& table, const std::vector<TRiskPopulation>& populations,
                     const std::string& path) {
  // Every failure is reported under the target path in the output folder, not the memory file's
  // name.
  auto fail = [&path]() { throw ELandscapeError("Cannot make the GeoPackage " + path + GdalReason()); };
  GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GPKG"), file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (dataset == nullptr) fail();
  // A raster without a coordinate system has map units all the same: GeoPackage's undefined
  // Cartesian system, not its undefined geographic one, which GDAL would choose for none.
  OGRSpatialReferenceH crs =
      OSRNewSpatialReference(crsWkt.empty() ? "LOCAL_CS[\"Undefined cartesian SRS\"]" : crsWkt.c_str());
  if (crs) OSRSetAxisMappingStrategy(crs, OAMS_TRADITIONAL_GIS_ORDER);
  OGRLayerH layer = GDALDatasetCreateLayer(dataset, kRiskMapLayer, crs, wkbMultiPolygon, nullptr);
  if (crs) OSRDestroySpatialReference(crs);
  // ok gates every later step: after the first failure no further field, feature or commit is
  // attempted, yet the dataset is still closed below.
  bool ok = layer != nullptr;
  for (const std::string& name : RiskMapFields()) {
    if (!ok) break;
    OGRFieldDefnH field = OGR_Fld_Create(name.c_str(), FieldType(name));
    ok = OGR_L_CreateField(layer, field, TRUE) == OGRERR_NONE;
    OGR_Fld_Destroy(field);
  }
  std::map<int32_t, int> populationOf;
  // A shape whose patch is missing from the table gets 0 through operator[] and so gets null
  // fields.
  for (const TRiskPatch& p : table) populationOf[p.Patch] = p.Population;
  // All features go into one transaction and are committed together.
  ok = ok && GDALDatasetStartTransaction(dataset, FALSE) == OGRERR_NONE;
  for (const TPatchShape& shape : shapes) {
    if (!ok) break;
    const int number = populationOf[shape.Patch];
    // Population n is populations[n - 1]; for example, a patch listed with population 2 takes
    // populations[1].
    ok = AddFeature(layer, shape, number > 0 ? &populations[std::size_t(number - 1)] : nullptr, number);
  }
  ok = ok && GDALDatasetCommitTransaction(dataset) == OGRERR_NONE;
  // The error state is cleared just before closing, so that a failure raised while closing is
  // still caught even when ok is true.
  CPLErrorReset();
  GDALClose(dataset);
  if (!ok || CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) fail();
}

}  // namespace

void WriteRiskGeoPackage(const std::string& crsWkt, const std::vector<TPatchShape>& shapes,
                         const std::vector<TRiskPatch>& table, const std::vector<TRiskPopulation>& populations,
                         const TOutputFolder& folder, const std::string& name) {
  // InstallGdalFileDoor runs GDALAllRegister once, which the GPKG driver lookup in BuildGeoPackage
  // depends on.
  InstallGdalFileDoor();
  TQuietGdal quiet;
  // Declared before the build, so the memory folder is removed after its buffer has been copied
  // out, on success or on a throw.
  TMemoryFolder memory;
  const std::string file = memory.Path() + "risk.gpkg";
  BuildGeoPackage(file, crsWkt, shapes, table, populations, folder.File(name));
  vsi_l_offset size = 0;
  // FALSE leaves the buffer owned by the memory file, so it is copied into a string before
  // `memory` is destroyed.
  GByte* data = VSIGetMemFileBuffer(file.c_str(), &size, FALSE);
  if (data == nullptr) throw ELandscapeError("Cannot make the GeoPackage " + folder.File(name) + GdalReason());
  // The whole file is handed to the folder in one call, so no half-built GeoPackage ever reaches
  // the target name.
  folder.WriteFile(name, std::string(reinterpret_cast<const char*>(data), std::size_t(size)));
}

}  // namespace vostrel
