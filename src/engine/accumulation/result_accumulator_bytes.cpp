// TResultAccumulator as bytes: every sum, minimum, maximum and histogram, and the
// per-replication extremes of the replications it holds.

#include "engine/accumulation/byte_codec.h"
#include "engine/accumulation/result_accumulator.h"

namespace vostrel {

namespace {

// The arrays are indexed from 1 and hold element 0 too.
template <class T>
std::size_t Cells(const Mat1<T>& m) {
  // Encode and Decode pass row 0's address together with this count, so the rows must be stored
  // contiguously. Example: a 3 x 4 matrix has 4 x 5 = 20 cells.
  return (m.rows() + 1) * (m.cols() + 1);
}
template <class T>
std::size_t Cells(const Vec1<T>& v) {
  return v.size() + 1;
}

}  // namespace

// The stream carries no field tags, so Decode must read the fields in exactly this order and with
// the same element types.
void TResultAccumulator::Encode(TByteWriter& out) const {
  for (const Mat1<double>* m : {&TotTime, &TotTime2, &FinalSta, &FinalSta2}) out.PutArray((*m)[0], Cells(*m));
  for (const Mat1<int32_t>* m : {&MinTime, &MaxTime, &FinalStaMin, &FinalStaMax}) out.PutArray((*m)[0], Cells(*m));
  for (const Vec1<double>* v : {&Tot0Time, &Tot0Time2, &Min0Time, &Max0Time, &TotOcc, &TotOcc2, &MinOcc, &MaxOcc,
                                &TotHarv, &TotHarv2, &MinHarv, &MaxHarv, &LocalOcc, &LocalOcc2, &MinLocOcc,
                                &MaxLocOcc, &TotYrBelow, &TotYrBelow2, &MinYrBelow, &MaxYrBelow, &LocalExt})
    out.PutArray(v->data(), Cells(*v));
  for (double x : {SumHarv, SumHarv2, MinSumHarv, MaxSumHarv}) out.Put(x);
  out.Put(ExtinctTime);
  out.Put(ExplodeTime);
  out.PutArray(aveStN_.data(), aveStN_.size());
  // The replication count and the list of held replications are written separately because Merge
  // uses both.
  out.Put(int32_t(Replications));
  out.Put(uint64_t(repsDone_.size()));
  for (int r : repsDone_) {
    out.Put(int32_t(r));
    for (const Vec1<float>* v : {&PopMinima, &PopMaxima, &PopTermina, &HarvMinima}) out.Put((*v)[std::size_t(r)]);
  }
}

// The accumulator must already be started with the sizes of the one that wrote the bytes; GetArray
// throws on any count mismatch. A throw partway through leaves the fields read so far overwritten.
void TResultAccumulator::Decode(TByteReader& in) {
  for (Mat1<double>* m : {&TotTime, &TotTime2, &FinalSta, &FinalSta2}) in.GetArray((*m)[0], Cells(*m));
  for (Mat1<int32_t>* m : {&MinTime, &MaxTime, &FinalStaMin, &FinalStaMax}) in.GetArray((*m)[0], Cells(*m));
  for (Vec1<double>* v : {&Tot0Time, &Tot0Time2, &Min0Time, &Max0Time, &TotOcc, &TotOcc2, &MinOcc, &MaxOcc,
                          &TotHarv, &TotHarv2, &MinHarv, &MaxHarv, &LocalOcc, &LocalOcc2, &MinLocOcc, &MaxLocOcc,
                          &TotYrBelow, &TotYrBelow2, &MinYrBelow, &MaxYrBelow, &LocalExt})
    in.GetArray(v->data(), Cells(*v));
  for (double* x : {&SumHarv, &SumHarv2, &MinSumHarv, &MaxSumHarv}) in.Get(*x);
  in.Get(ExtinctTime);
  in.Get(ExplodeTime);
  in.GetArray(aveStN_.data(), aveStN_.size());
  int32_t reps = 0;
  in.Get(reps);
  Replications = reps;
  uint64_t n = 0;
  in.Get(n);
  // Only the list is cleared; per-replication values at numbers that are not in the stream keep
  // whatever they held.
  repsDone_.clear();
  for (uint64_t i = 0; i < n; ++i) {
    int32_t r = 0;
    in.Get(r);
    // Each replication number is checked against 1..size before it is used as an index into the
    // four arrays.
    if (r < 1 || std::size_t(r) > PopMinima.size()) throw std::runtime_error("block data: replication out of range");
    for (Vec1<float>* v : {&PopMinima, &PopMaxima, &PopTermina, &HarvMinima}) in.Get((*v)[std::size_t(r)]);
    repsDone_.push_back(r);
  }
}

}  // namespace vostrel
