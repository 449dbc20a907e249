#pragma once
// Temporal change tables: one value per time step (row) and column (stage, target
// population or replication), read from a plain-text file of numbers separated by white
// space. A time step beyond the last row answers the last row, a column beyond the last
// column answers the last column. TTemporalChangeData holds reals and remembers the file's
// size and time stamp for change detection; TTemporalChangeDataI holds whole numbers
// (carrying capacities) and is read afresh whenever its owner asks.
//
// Lookups run inside the simulation's time step: they are inline, direct cell accesses.

#include <algorithm>
#include <cstdint>
#include <string>

#include "model/temporal_data_file.h"
#include "model/temporal_rows.h"

namespace vostrel {

namespace temporal_detail {
// Raise EAssertionFailed for a lookup at time step or column 0 or in a table never loaded.
[[noreturn]] void LookupFailed(const char* where, uint32_t timestep, uint32_t stage, bool empty);
// Raise the "must use GetTimeStageValue since stage values exist" error for className.
[[noreturn]] void TimeValueOfStageTable(const char* className);
}  // namespace temporal_detail

class TTemporalChangeData : public TTemporalFileData {
 public:
  bool LoadFromFile(const std::string& filename, bool& KFSerror) override;

  uint32_t GetLastTimestep() const { return uint32_t(FData.rows()); }
  uint32_t GetLastStage() const { return uint32_t(FData.cols()); }

  // Value at time step (>= 1) and column (>= 1).
  float GetTimeStageValue(uint32_t timestep, uint32_t stage) const {
    if (timestep == 0 || stage == 0 || FData.rows() == 0) [[unlikely]]
      temporal_detail::LookupFailed("TTemporalChangeData.GetTimeStageValue", timestep, stage,
                                    FData.rows() == 0);
    return FData(std::min<std::size_t>(timestep, FData.rows()),
                 std::min<std::size_t>(stage, FData.cols()));
  }
  // Value at a time step of a one-column table; raises for a table of several columns.
  float GetTimeValue(uint32_t timestep) const {
    if (FData.cols() > 1) [[unlikely]]
      temporal_detail::TimeValueOfStageTable("TTemporalChangeData");
    return GetTimeStageValue(timestep, 1);
  }

  bool AllZero() const;                     // every cell is 0
  bool AllNotEqualTo(float value) const;    // no cell equals value

 private:
  TTemporalRows<float> FData;  // rows = time steps, columns as read
};

class TTemporalChangeDataI {
 public:
  const std::string& Filename() const { return FFilename; }

  // Reads the file; returns true or raises. Values are rounded to whole numbers, halves to
  // the even neighbour. Sets KFSerror when a value had to be corrected, never clears it.
  bool LoadFromFile(const std::string& filename, bool& KFSerror);

  uint32_t GetLastTimestep() const { return uint32_t(FData.rows()); }
  uint32_t GetLastStage() const { return uint32_t(FData.cols()); }

  int32_t GetTimeStageValue(uint32_t timestep, uint32_t stage) const {
    if (timestep == 0 || stage == 0 || FData.rows() == 0) [[unlikely]]
      temporal_detail::LookupFailed("TTemporalChangeDataI.GetTimeStageValue", timestep, stage,
                                    FData.rows() == 0);
    return FData(std::min<std::size_t>(timestep, FData.rows()),
                 std::min<std::size_t>(stage, FData.cols()));
  }
  int32_t GetTimeValue(uint32_t timestep) const {
    if (FData.cols() > 1) [[unlikely]]
      temporal_detail::TimeValueOfStageTable("TTemporalChangeDataI");
    return GetTimeStageValue(timestep, 1);
  }

 private:
  std::string FFilename;
  TTemporalRows<int32_t> FData;
};

}  // namespace vostrel
