/*
 * Reads and writes the stage, standard-deviation and constraints matrices through TModelFileLines,
 * which supplies the version checks, the section messages and the failures. The stage section has
 * a count line from version 1.2 and the st.dev. section from 2.2; the count must be positive.
 * Matrices beyond MaxMats are still consumed line by line so the read stays aligned, but they are
 * discarded with a warning and a result code. The writers always use the newest layout.
 */
#include "modelfile/matrix_sections.h"

#include <algorithm>
#include <vector>

#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "util/output.h"

namespace vostrel {

namespace {

constexpr const char* kConstraintsTitle = "Constraints Matrix";

// A multiplier line: clamped into 0..1; not a number gives 1.
float Multiplier(const std::string& line) {
  double v = 1.0;
  // Unreadable text gives 1, and values are clamped: "1.5" gives 1 and "-0.2" gives 0.
  if (!ReadNumber(line, v)) v = 1.0;
  return float(std::clamp(v, 0.0, 1.0));
}

// The count line of a matrix section (from `version` on; older files hold one matrix). A
// count above the capacity is warned about once; the matrices beyond it are skipped.
int MatrixCount(TModelFileLines& in, int version, const char* zeroMessage) {
  // Files before this version have no count line and exactly one matrix.
  if (!in.From(version)) return 1;
  int32_t count = 0;
  if (!ReadLeadingInteger(in.Next(), count)) in.Fail("the line does not start with the number of matrices");
  // A negative count fails here as well as zero.
  if (count <= 0) FailRead(zeroMessage);
  return count;
}

// `rows` lines of `cols` blank-separated numbers into matrix rows 1..rows; `keep` false
// passes the lines over.
template <class Store>
void ReadRows(TModelFileLines& in, int rows, int cols, bool keep, bool allowNegative, Store store) {
  std::vector<double> row;
  std::string problem;
  for (int i = 1; i <= rows; ++i) {
    std::string line = in.Next();
    // Unkept lines are still consumed so that the next matrix or section starts on the right line.
    if (!keep) continue;
    if (!ReadNumberRow(line, cols, row, problem)) in.Fail("row " + std::to_string(i) + ", " + problem);
    for (int c = 1; c <= cols; ++c) {
      // The row comes back 1-based, columns 1..cols. Only the stage matrices pass allowNegative
      // false; the st.dev. and constraints matrices accept negative elements.
      if (!allowNegative && row[std::size_t(c)] < 0.0)
        in.Fail("row " + std::to_string(i) + ", column " + std::to_string(c) + ": " +
                InternalFloatToShortStr(row[std::size_t(c)]) + " is negative");
      store(i, c, row[std::size_t(c)]);
    }
  }
}

// Matrix k as matrix 1 with its first row (fecundities) times FecMult and every other row
// times SurvMult.
void ScaleMatrix1(TVostrel& model, int k) {
  // Example: with FecMult 0.5 and SurvMult 0.8, a row 1 of [0, 2] becomes [0, 1], and a row 2 of
  // [0.5, 0.9] becomes [0.4, 0.72].
  const int n = model.Stages();
  const MultMatType& mult = model.Mult[std::size_t(k)];
  for (int i = 1; i <= n; ++i)
    for (int c = 1; c <= n; ++c)
      model.StMat[std::size_t(k)](std::size_t(i), std::size_t(c)) =
          model.StMat[1](std::size_t(i), std::size_t(c)) * double(i == 1 ? mult.FecMult : mult.SurvMult);
}

}  // namespace

int ReadStageMatrices(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgStageMatrices);
  const int n = model.Stages();
  const int count = MatrixCount(in, 12, "Error reading stage matrix");
  int code = kReadOk;
  // The warning is given once and the read continues; the returned code reports that matrices were
  // dropped.
  if (count > model.MaxMats()) {
    WinComplain("Too many stage matrix types");
    code = kReadTooManyStageMatrices;
  }
  model.SMats = std::min(count, model.MaxMats());
  for (int k = 1; k <= count; ++k) {
    const bool keep = k <= model.MaxMats();
    bool rowsFollow = true;
    if (in.From(12)) {
      std::string name = in.Next();
      float survMult = Multiplier(in.Next());
      float fecMult = Multiplier(in.Next());
      // For k above 1, any text other than "0" means no rows follow and the matrix is derived from
      // matrix 1.
      const bool rowsGiven = Trim(in.Next()) == "0";
      rowsFollow = k == 1 || rowsGiven;
      if (keep) model.Mult[std::size_t(k)] = MultMatType{name, survMult, fecMult};
    }
    if (!rowsFollow) {
      // Matrix 1 always has rows and is read first, so StMat[1] is already filled when a later
      // matrix is scaled from it.
      if (keep) ScaleMatrix1(model, k);
      continue;
    }
    // A skipped matrix names StMat[1] only so that the reference is bound; ReadRows with keep
    // false stores nothing into it.
    MatrixX& matrix = keep ? model.StMat[std::size_t(k)] : model.StMat[1];
    ReadRows(in, n, n, keep, false,
             [&matrix](int i, int c, double v) { matrix(std::size_t(i), std::size_t(c)) = v; });
  }
  return code;
}

int ReadStdDevMatrices(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgStdDevMatrices);
  const int n = model.Stages();
  const int count = MatrixCount(in, 22, "Error reading st.dev. matrix");
  int code = kReadOk;
  if (count > model.MaxMats()) {
    WinComplain("Too many standard deviation matrix types");
    code = kReadTooManyStdDevMatrices;
  }
  model.SDMats = std::min(count, model.MaxMats());
  for (int k = 1; k <= count; ++k) {
    const bool keep = k <= model.MaxMats();
    if (in.From(22)) {
      std::string name = in.Next();
      // St.dev. matrices always have their rows; only the name is stored besides them.
      if (keep) model.SDMult[std::size_t(k)].SDMName = name;
    }
    MatrixX& matrix = keep ? model.SDevMat[std::size_t(k)] : model.SDevMat[1];
    ReadRows(in, n, n, keep, true,
             [&matrix](int i, int c, double v) { matrix(std::size_t(i), std::size_t(c)) = v; });
  }
  return code;
}

void ReadConstraints(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgConstraints);
  const int n = model.Stages();
  TCDoubleMatrix& constraints = model.ConstraintsMatrix;
  // Before 3.2 the constraints default to a first row of 0 and 1 everywhere else, or 0 everywhere
  // with Override.
  if (!in.From(32)) {
    for (int i = 1; i <= n; ++i)
      for (int c = 1; c <= n; ++c)
        constraints.SetRCCells(uint32_t(i), uint32_t(c), i == 1 || model.Override ? 0.0 : 1.0);
    return;
  }
  // The title must match the whole line exactly.
  if (in.Next() != kConstraintsTitle) in.Fail("the line \"" + std::string(kConstraintsTitle) + "\" is expected here");
  ReadRows(in, n, n, true, true,
           [&constraints](int i, int c, double v) { constraints.SetRCCells(uint32_t(i), uint32_t(c), v); });
}

void WriteStageMatrices(TextFileWriter& out, const TVostrel& model) {
  const int n = model.Stages();
  out.WriteLine(IntStr(model.SMats) + " type(s) of stage matrix");
  for (int k = 1; k <= model.SMats; ++k) {
    const MultMatType& mult = model.Mult[std::size_t(k)];
    out.WriteLine(mult.MatName);
    out.WriteLine(StoredValueText(mult.SurvMult, 8, 6));
    out.WriteLine(StoredValueText(mult.FecMult, 8, 6));
    // "0" is always written, so a matrix that was read as a scaled copy of matrix 1 is saved with
    // its scaled rows written out.
    out.WriteLine("0");
    for (int i = 1; i <= n; ++i) out.WriteLine(NumberRow(model.StMat[std::size_t(k)][std::size_t(i)], n, 11, 9));
  }
}

void WriteStdDevMatrices(TextFileWriter& out, const TVostrel& model) {
  const int n = model.Stages();
  out.WriteLine(IntStr(model.SDMats) + " type(s) of st.dev. matrix");
  for (int k = 1; k <= model.SDMats; ++k) {
    out.WriteLine(model.SDMult[std::size_t(k)].SDMName);
    for (int i = 1; i <= n; ++i) out.WriteLine(NumberRow(model.SDevMat[std::size_t(k)][std::size_t(i)], n, 11, 9));
  }
}

void WriteConstraints(TextFileWriter& out, const TVostrel& model) {
  const int n = model.Stages();
  out.WriteLine(kConstraintsTitle);
  // Constraints use narrower columns than the stage and st.dev. rows.
  for (int i = 1; i <= n; ++i) out.WriteLine(NumberRow(model.ConstraintsMatrix.Row(uint32_t(i)), n, 5, 6));
}

}  // namespace vostrel
