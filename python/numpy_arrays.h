#pragma once
// numpy arrays of the scripting surface's vectors, rows and tables, for every part of the module.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <vector>

#include "scripting/script_tables.h"

namespace vostrel {

inline pybind11::array_t<double> Array(const std::vector<double>& v) {
  return pybind11::array_t<double>(pybind11::ssize_t(v.size()), v.data());
}

inline pybind11::array_t<double> Array(const std::vector<std::vector<double>>& rows) {
  const auto n = pybind11::ssize_t(rows.size());
  const pybind11::ssize_t m = rows.empty() ? 0 : pybind11::ssize_t(rows.front().size());
  pybind11::array_t<double> a({n, m});
  auto w = a.mutable_unchecked<2>();
  for (pybind11::ssize_t i = 0; i < n; ++i)
    for (pybind11::ssize_t j = 0; j < m; ++j) w(i, j) = rows[std::size_t(i)][std::size_t(j)];
  return a;
}

// A table's columns as numpy arrays (whole numbers as int64) or lists of str, in order.
inline pybind11::dict TableObject(const TScriptTable& table) {
  pybind11::dict d;
  for (const TScriptColumn& c : table) {
    if (c.Kind == TScriptColumn::TKind::Text) {
      d[pybind11::str(c.Name)] = pybind11::cast(c.Texts);
    } else if (c.Kind == TScriptColumn::TKind::Whole) {
      pybind11::array_t<int64_t> a(pybind11::ssize_t(c.Numbers.size()));
      auto w = a.mutable_unchecked<1>();
      for (pybind11::ssize_t i = 0; i < w.shape(0); ++i) w(i) = int64_t(c.Numbers[std::size_t(i)]);
      d[pybind11::str(c.Name)] = a;
    } else {
      d[pybind11::str(c.Name)] = Array(c.Numbers);
    }
  }
  return d;
}

}  // namespace vostrel
