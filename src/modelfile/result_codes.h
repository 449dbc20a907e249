#pragma once
// The result codes of the model file reader (Input_Data) and writer (Output_Data). They are
// stable: the main window, the batch driver and the exit code of the program rely on them.
// A reader code above kReadNotModelFile means that part of the model was read and is kept;
// 1 to 3 mean that nothing of the file was taken.

namespace vostrel {

// ---- reader ----
inline constexpr int kReadOk = 0;
inline constexpr int kReadEmptyName = 1;          // no file name given (no message)
inline constexpr int kReadCannotOpen = 2;         // "Cannot open NAME"
inline constexpr int kReadNotModelFile = 3;       // not a model file, a sibling's file, or a newer version
inline constexpr int kReadTooManyPopulations = 4;
inline constexpr int kReadModelError = 5;         // any other failure of the model part or of the thresholds
inline constexpr int kReadResultsError = 6;       // the results block could not be read; the model is kept
inline constexpr int kReadResultsTooManyReplications = 9;  // results skipped, the model is kept
inline constexpr int kReadResultsDurationTooLarge = 10;    // results skipped, the model is kept
inline constexpr int kReadTooManyStageMatrices = 11;       // the surplus matrices were skipped
inline constexpr int kReadTooManyStdDevMatrices = 12;      // the surplus matrices were skipped

// ---- writer ----
inline constexpr int kWriteOk = 0;
inline constexpr int kWriteEmptyName = 1;
inline constexpr int kWriteCannotCreate = 2;       // "Cannot open NAME"; nothing written
inline constexpr int kWriteError = 7;              // "Error in saving to file: ..."; the old file is kept
inline constexpr int kWriteResultsLeftOut = 8;     // written without results for lack of disk space

}  // namespace vostrel
