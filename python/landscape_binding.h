#pragma once
// vostrel.landscape(): a model made from a habitat map, as `vostrel --landscape` makes it, with
// the description's keys as keyword arguments and rasters as numpy arrays.

#include <pybind11/pybind11.h>

namespace vostrel {

// Adds landscape() and the class of its answer, Landscape, to the module (after Model).
void BindLandscape(pybind11::module_& m);

}  // namespace vostrel
