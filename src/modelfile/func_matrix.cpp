/*
 * Reads and writes the dispersal and correlation sections with one pair of routines, switched by
 * TFuncMatrixKind. Reading checks the title, takes the from-function flag and the distance
 * function, then either lets Calc_Matr fill the matrix from the function or reads one row per
 * population into RMig or Corr. Writing follows the same order and writes rows only when the flag
 * is off, with each entry formatted by MatrixEntryText.
 */
#include "modelfile/func_matrix.h"

#include <algorithm>
#include <cmath>

#include "model/distance_function.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "modelfile/file_fields.h"

namespace vostrel {

namespace {

// The correlation line holds no cut-off distance; the correlation reaches every distance.
constexpr float kCorrelationDmax = 999999.0f;

// Holds the texts that differ between the two kinds: the expected section title, the section name
// used in read failures, and the matrix name passed to Calc_Matr.
struct FuncMatrixNames {
  const char* title;
  const char* failure;
  const char* calcName;
};

FuncMatrixNames NamesOf(TFuncMatrixKind kind) {
  if (kind == TFuncMatrixKind::Migration) return {"Migration", "Error in migration", "M"};
  return {"Correlation", "Error in correlation", "C"};
}

// Row i of the matrix: the whole dispersal row, or the correlations with populations 1..i.
void ReadMatrixRow(TModelFileLines& in, TVostrel& model, TFuncMatrixKind kind, int i, int pops,
                   const std::string& line) {
  const bool dispersal = kind == TFuncMatrixKind::Migration;
  std::string rest = line;
  // A dispersal row holds pops entries, while correlation row i holds only i, so row 3 reads
  // columns 1 to 3 and the upper triangle is never read here.
  for (int j = 1; j <= (dispersal ? pops : i); ++j) {
    double value = 0.0;
    std::string problem;
    if (!ReadNumber(Parse(rest), value, problem)) {
      // Cell (i, j) of the dispersal matrix is the rate from population j to population i.
      in.Fail((dispersal ? "the rate from population " + std::to_string(j) + " to population " + std::to_string(i)
                         : "the correlation of populations " + std::to_string(i) + " and " + std::to_string(j)) +
              ": " + problem);
    }
    if (dispersal) model.RMig.Set(std::size_t(i), std::size_t(j), float(value));
    else model.Corr.Set(std::size_t(i), std::size_t(j), float(value));
  }
}

}  // namespace

void ReadFuncMatrix(TModelFileLines& in, TVostrel& model, TFuncMatrixKind kind, int pops, bool stageOnly) {
  const FuncMatrixNames names = NamesOf(kind);
  const bool dispersal = kind == TFuncMatrixKind::Migration;
  in.SetSection(names.failure);
  if (in.Next() != names.title) in.Fail("the line \"" + std::string(names.title) + "\" is expected here");
  // The flag and function lines are consumed even with stageOnly, so the reader stays on the right
  // line for the next section.
  const bool fromFunction = GetBoolean(in.Next());
  const std::string functionLine = in.Next();
  if (!stageOnly) {
    TriFunctionType f = LoadTriFunctionTypeFromTextFile(functionLine);
    // The Dmax parsed from the three-value correlation line is overwritten, so the correlation
    // reaches every distance.
    if (!dispersal) f.Dmax = kCorrelationDmax;
    (dispersal ? model.Mig : model.Cor) = f;
    (dispersal ? model.Map_Migr : model.Map_Corr) = fromFunction;
  }
  // A matrix computed from the function has no row lines in the file, so the section ends here,
  // with stageOnly as well.
  if (fromFunction) {
    if (!stageOnly && !Calc_Matr(model, names.calcName))
      in.Fail("the matrix cannot be computed from the distance function and the coordinates");
    return;
  }
  for (int i = 1; i <= pops; ++i) {
    std::string line = in.Next();
    if (!stageOnly) ReadMatrixRow(in, model, kind, i, pops, line);
  }
}

void WriteFuncMatrix(TextFileWriter& out, const TVostrel& model, TFuncMatrixKind kind) {
  const bool dispersal = kind == TFuncMatrixKind::Migration;
  const TriFunctionType& f = dispersal ? model.Mig : model.Cor;
  const bool fromFunction = dispersal ? model.Map_Migr : model.Map_Corr;
  out.WriteLine(NamesOf(kind).title);
  out.WriteLine(FileBool(fromFunction));
  // A negative a is written as 0; Dmax is appended only for dispersal, giving the correlation line
  // the three fields the reader expects.
  std::string function = StoredValueText(std::max(f.a, 0.0f), 3, 3) + "," + StoredValueText(f.b, 1, 5) + "," +
                         StoredValueText(f.c, 1, 5);
  if (dispersal) function += "," + StoredValueText(f.Dmax, 1, 5);
  out.WriteLine(function);
  if (fromFunction) return;
  for (int i = 1; i <= model.Pops; ++i) {
    std::string line;
    for (int j = 1; j <= (dispersal ? model.Pops : i); ++j) {
      const auto r = std::size_t(i), c = std::size_t(j);
      line += MatrixEntryText(dispersal ? model.RMig(r, c) : model.Corr(r, c));
      // Every entry, the last one included, is followed by a comma, which the reader's Parse
      // consumes.
      line += ',';
    }
    out.WriteLine(line);
  }
}

std::string MatrixEntryText(double value) {
  const double magnitude = std::fabs(value);
  // Exact 0 and 1 are written short; 1e-6 is below 1e-5 and takes the exponent form; 0.25 is
  // written 8:5 and -0.25 is written 8:4.
  if (magnitude == 0.0) return " 0";
  if (value == 1.0) return " 1";
  if (magnitude < 1e-5) return StoredExponentText(value);
  return StoredValueText(value, 8, value < 0.0 ? 4 : 5);
}

}  // namespace vostrel
