#pragma once
// One population of the model file: a single line of comma-separated fields (name,
// coordinates, abundance, density dependence, the texts that may name data files, the local
// catastrophe settings, the matrices used, ...) followed, for user-defined density dependence,
// by the user-defined parameter values. Fields a version introduced are absent from older
// files and get the values older files imply.

#include <string>

#include "util/errors.h"

namespace vostrel {

// A number of the line that no Single holds (the model could only be saved with "+Inf" in its
// place); the message says which field and why, the reader adds where.
class EPopulationValueError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EPopulationValueError"; }
};

class TVostrel;
class TPopulation;

// Reads the line of a file of `version` into the population. A Boolean that fails gives
// "Boolean error"; a time since the last catastrophe that is not a whole number of at least
// 0 raises EConvertError; a dispersal text naming a file loads that file (its errors pass on).
// A coordinate that is a number beyond a Single raises EPopulationValueError (one that is no
// number at all reads as 0, as ever).
void ParsePop(TPopulation& population, const std::string& line, int version);

// The line the writer stores for the population.
std::string PopulationLine(TVostrel& model, TPopulation& population);

}  // namespace vostrel
