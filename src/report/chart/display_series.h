#pragma once
// The series of the model displays that describe one population or the model without a run:
// the density-dependence curves, dispersal against abundance, habitat and vital-rate changes
// over time and the distance functions. Every display first prepares the model (Convert), so
// that it shows the model as it stands; its population is given explicitly and the model's
// own selection (PopIndex) is left as it was.

#include "results/plot_kind.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
struct TScaleInfo;
struct TPlotSeries;

// The distance functions of dispersal, correlation and catastrophe spread.
inline bool IsDistanceKind(PlotKind kind) { return kind >= pMigDist && kind <= pCat2ProbDist; }

// The kinds FillDisplaySeries computes.
inline bool IsModelDisplayKind(PlotKind kind) { return (kind >= pDDR && kind <= pVital) || IsDistanceKind(kind); }

// Fills the series of `kind` for population `pop` (pHabitat: the population of the settings'
// Index, 0 = all; the distance kinds: the whole model). The settings' Index (pHabitat) and
// stage pair (pDDvital, pVital) are brought into range and stored back. False when the kind
// cannot be shown, with its message when `warn`: "Graph not available (error in input data)"
// for a model with input errors or no such population, and the messages of the kinds.
bool FillDisplaySeries(TVostrel& model, PlotKind kind, int pop, TScaleInfo& scaleInfo, TPlotSeries& series,
                       bool warn);

// The density dependence in vital rates of an element that is 0 in population `pop`'s stage
// matrix is a flat line at 0: when the settings' element (row StageB, column StageA) is 0 there,
// it moves to the first element that is not (row by row). Nothing changes for another kind, a
// population that does not exist, or a matrix of zeros.
void StartOnNonZeroElement(const TVostrel& model, PlotKind kind, int pop, TScaleInfo& scaleInfo);

// The model prepared for a display, its population selection and working matrices kept.
void PrepareForDisplay(TVostrel& model);

// Keeps the model's population selection and working matrices (which preparation and the
// stage-matrix analysis use) as they were before the scope.
class TDisplayScope {
 public:
  explicit TDisplayScope(TVostrel& model);
  ~TDisplayScope();
  TDisplayScope(const TDisplayScope&) = delete;
  TDisplayScope& operator=(const TDisplayScope&) = delete;

 private:
  TVostrel& FModel;
  int FPopIndex;
  MatrixX FTMatr, FTSDMatr;
};

}  // namespace vostrel
