#pragma once
// Calc_Matr: the dispersal matrix (RMig) or the correlation matrix (Corr) of the model
// computed from its distance function (Mig or Cor) and the populations' coordinates:
// a * exp(-d^c / b) up to the distance Dmax. The model file reader needs it for models that
// store the function instead of the matrix.

#include <string>

namespace vostrel {

class TVostrel;

// `name` "M" or "m" computes RMig from Mig, "C" or "c" computes Corr from Cor. Out-of-range
// parameters are corrected and stored back (a, c and Dmax at least 0, b at least 0.1); the
// correlation function has no cut-off distance. Sets the filled and from-function flags and
// returns true. Any other name raises "Calc_Matr: unknown matrix (name="NAME")".
bool Calc_Matr(TVostrel& model, const std::string& name);

}  // namespace vostrel
