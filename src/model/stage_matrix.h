#pragma once
// TStageMatrix: the editing copy of one stage matrix (its name, fecundity and survival
// multipliers and its Stages x Stages block) that the stage matrices dialog works on. It
// remembers the matrix's number before editing (0 for a matrix added in the dialog).

#include <cstdint>
#include <string>

#include "model/matrix.h"

namespace vostrel {

class TVostrel;

class TStageMatrix {
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  float FecundityCoeff() const { return FFecundityCoeff; }
  void SetFecundityCoeff(float value) { FFecundityCoeff = value; }
  float SurvivalCoeff() const { return FSurvivalCoeff; }
  void SetSurvivalCoeff(float value) { FSurvivalCoeff = value; }
  uint32_t OldIndex() const { return FOldIndex; }
  void SetOldIndex(uint32_t index) { FOldIndex = index; }
  TMatrix& Matrix() { return FMatrix; }
  const TMatrix& Matrix() const { return FMatrix; }

  // Name, multipliers and the Stages x Stages block of the model's matrix k (1..MaxMats).
  void CopyFromGlobals(const TVostrel& model, uint32_t k);
  // Writes them back (the name cut to 10 characters); true when the name, a multiplier or
  // any element changed.
  bool CopyToGlobals(TVostrel& model, uint32_t k) const;

 private:
  std::string FName;
  float FFecundityCoeff = 1.0f;
  float FSurvivalCoeff = 1.0f;
  uint32_t FOldIndex = 0;
  TMatrix FMatrix;
};

}  // namespace vostrel
