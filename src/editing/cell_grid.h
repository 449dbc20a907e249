#pragma once
// TCellGrid: the typed texts of a grid dialog's cells (rows and columns from 1), which of them
// were refused when left, so that OK can refuse while any cell is highlighted, and the model's
// values behind the texts shown.

#include <cstddef>
#include <string>
#include <vector>

#include "editing/field_check.h"

namespace vostrel {

class TCellGrid {
 public:
  TCellGrid() = default;
  TCellGrid(int rows, int cols) { Resize(rows, cols); }
  void Resize(int rows, int cols) {
    FRows = rows;
    FCols = cols;
    FTexts.assign(std::size_t(rows) * std::size_t(cols), std::string());
    FInvalid.assign(FTexts.size(), false);
    FLoadedTexts.assign(FTexts.size(), std::string());
    FValues.assign(FTexts.size(), 0.0);
  }
  int Rows() const { return FRows; }
  int Cols() const { return FCols; }
  const std::string& Text(int row, int col) const { return FTexts[Offset(row, col)]; }
  // Shows a value of the model as `text`. While the cell keeps that text, Value gives the value
  // itself, not the shorter number shown, so that OK without edits changes nothing.
  void Load(int row, int col, const std::string& text, double value) {
    Set(row, col, text, {});
    FLoadedTexts[Offset(row, col)] = text;
    FValues[Offset(row, col)] = value;
  }
  // The cell's value: the loaded one while its text is untouched, else the typed number (0
  // when it is none).
  double Value(int row, int col) const {
    const std::size_t i = Offset(row, col);
    if (FTexts[i] == FLoadedTexts[i]) return FValues[i];
    return ParseRegionalNumber(FTexts[i]).value_or(0.0);
  }
  bool IsInvalid(int row, int col) const { return FInvalid[Offset(row, col)]; }
  // Stores the text and marks the cell refused when `message` is not empty; returns it.
  std::string Set(int row, int col, const std::string& text, std::string message) {
    FTexts[Offset(row, col)] = text;
    FInvalid[Offset(row, col)] = !message.empty();
    return message;
  }
  bool AnyInvalid() const {
    for (bool b : FInvalid)
      if (b) return true;
    return false;
  }

 private:
  std::size_t Offset(int row, int col) const { return std::size_t(row - 1) * std::size_t(FCols) + std::size_t(col - 1); }
  int FRows = 0, FCols = 0;
  std::vector<std::string> FTexts;
  std::vector<bool> FInvalid;
  std::vector<std::string> FLoadedTexts;
  std::vector<double> FValues;
};

}  // namespace vostrel
