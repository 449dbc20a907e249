#pragma once
// TRunDiagnostics: what the replications of a run gather for the warnings at its end: the
// overflow flag, the four truncation counters, the sums of the survival diagnostic, the error
// the user library keeps, and the uniform numbers drawn. It is a value: a worker gathers one
// per block of replications, and Merge adds blocks in block order, so the run's diagnostics do
// not depend on which worker computed which block. Every part merges exactly (counts and
// flags), or, for the survival sums, the same way whatever the number of workers because the
// blocks themselves are fixed.

#include <cstdint>

#include "model/user_dll_types.h"

namespace vostrel {

// A truncation counter that stops counting at the 32-bit limit and remembers that it did.
struct TTruncCounter {
  int32_t Count = 0;
  bool Overflow = false;
  void Add() {
    if (Count == INT32_MAX) Overflow = true;
    else ++Count;
  }
  // The counter of both parts' truncations, as if one counter had counted them all.
  void Merge(const TTruncCounter& other);
};

struct TRunDiagnostics {
  bool Overflow = false;  // an abundance, capacity or deviate was capped
  TTruncCounter TruncCount, TruncCount0, TruncCount1, TruncCountDD;
  long double MeanSurv = 0, VarSurv = 0;  // sum and sum of squares of the survival diagnostic
  uint32_t Nvar = 0;                      // ... and its count
  // The user library's error variables. The library gets their addresses in every call and
  // sees its own earlier code, so they live for the whole run (ClearGathered keeps them).
  int32_t userDDErrorCode = 0;
  char userDDErrorMsg[kUserDDMessageSize + 1] = {};  // its message buffer and a closing zero
  uint64_t Draws = 0;  // uniform random numbers drawn
  // Replications that drew more numbers than their block of the stream, and the most numbers
  // one replication drew.
  uint32_t BeyondBlock = 0;
  uint64_t MostDraws = 0;

  // Adds what a later part of the run gathered. A library error kept by the later part (code 1
  // or more) replaces an earlier one; otherwise the earlier one stays.
  void Merge(const TRunDiagnostics& later);
  // Clears everything but the user library's error variables, for the next block.
  void ClearGathered();
};

}  // namespace vostrel
