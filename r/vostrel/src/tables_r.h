#pragma once
// The scripting surface's tables as R sees them: a list of columns, or a data.frame.

#include <Rcpp.h>

#include <cmath>

#include "scripting/script_tables.h"

namespace vostrel_r {

using namespace Rcpp;

// A table's columns: whole numbers as integers, NaN (a measure a run could not give) as NA,
// as read.csv reads the tools' empty cell.
inline Rcpp::List Columns(const vostrel::TScriptTable& table) {
  List columns;
  for (const vostrel::TScriptColumn& c : table) {
    if (c.Kind == vostrel::TScriptColumn::TKind::Text) {
      columns.push_back(wrap(c.Texts), c.Name);
    } else if (c.Kind == vostrel::TScriptColumn::TKind::Whole) {
      IntegerVector numbers(c.Numbers.size());
      for (std::size_t i = 0; i < c.Numbers.size(); ++i)
        numbers[R_xlen_t(i)] = std::isnan(c.Numbers[i]) ? NA_INTEGER : int(c.Numbers[i]);
      columns.push_back(numbers, c.Name);
    } else {
      NumericVector numbers = wrap(c.Numbers);
      for (double& v : numbers)
        if (std::isnan(v)) v = NA_REAL;
      columns.push_back(numbers, c.Name);
    }
  }
  return columns;
}

inline Rcpp::DataFrame Frame(const vostrel::TScriptTable& table) {
  List columns = Columns(table);
  return DataFrame(columns);
}

}  // namespace vostrel_r
