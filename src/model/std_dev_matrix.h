#pragma once
// TStdDevMatrix: the editing copy of one standard-deviation matrix (its name and its
// Stages x Stages block) that the standard-deviation matrices dialog works on. It remembers
// the matrix's number before editing (0 for a matrix added in the dialog).

#include <cstdint>
#include <string>

#include "model/matrix.h"

namespace vostrel {

class TVostrel;

class TStdDevMatrix {
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  uint32_t OldIndex() const { return FOldIndex; }
  void SetOldIndex(uint32_t index) { FOldIndex = index; }
  TMatrix& Matrix() { return FMatrix; }
  const TMatrix& Matrix() const { return FMatrix; }

  // Name and the Stages x Stages block of the model's st.dev. matrix k (1..MaxMats).
  void CopyFromGlobals(const TVostrel& model, uint32_t k);
  // Writes them back (the name cut to 10 characters); true when the name or any element
  // changed.
  bool CopyToGlobals(TVostrel& model, uint32_t k) const;

 private:
  std::string FName;
  uint32_t FOldIndex = 0;
  TMatrix FMatrix;
};

}  // namespace vostrel
