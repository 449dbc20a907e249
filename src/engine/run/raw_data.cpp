#include "engine/run/raw_data.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>

#include "engine/run/sim_worker.h"
#include "model/vostrel.h"
#include "util/file_safety.h"
#include "util/output_folder.h"
#include "util/run_reporter.h"
#include "util/textfile.h"

namespace vostrel {

bool TRawDataWriter::Open(const std::string& filename, const std::string& confinement, const TVostrel& model) {
  Close();
  failed_ = false;
  // Never through a symbolic link planted in the model's or the data folder; only a regular file.
  std::string problem;
  const int fd = confinement.empty() ? OpenOutputFile(filename, false, problem)
                                     : OpenOutputFileBeneath(confinement, filename, false, problem);
  file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !file_) ::close(fd);
  if (!file_) {
    reporter_.Complain("Cannot open file for raw data output \"" + EscapeControlCharacters(filename) + "\"" +
                       (problem.empty() ? std::string() : ": " + problem));
    failed_ = true;
    return false;
  }
  WriteLine("QUARN GIS raw data output for file " + model.Filename());
  WriteLine(model.Title);
  for (const std::string* c : {&model.Comment1, &model.Comment2, &model.Comment3, &model.Comment4}) WriteLine(*c);
  WriteLine(std::to_string(model.MaxRep) + " replications");
  WriteLine(std::to_string(model.MaxDur) + " time steps");
  WriteLine(std::to_string(model.Pops) + " populations");
  WriteLine(std::to_string(model.Stages()) + " stages");
  return !failed_;
}

void TRawDataWriter::WriteLine(const std::string& text) {
  if (!file_) return;
  std::string bytes = Utf8ToCp1252(text);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fputs("\r\n", file_) < 0)
    failed_ = true;
}

void TRawDataWriter::WriteTimeStep(const TSimWorker& w) {
  if (!file_ || failed_) return;
  char buf[32];
  for (int m = 1; m <= w.S.Pops; ++m) {
    std::snprintf(buf, sizeof buf, "%4d %3d %3d ", w.Replication, w.TimeStep, m);
    line_.assign(buf);
    line_ += std::to_string(w.Nwhat[m]);
    line_ += ' ';
    for (int i = 1; i <= w.S.Stages; ++i) {
      line_ += std::to_string(w.Nst[m][i]);
      line_ += ' ';
    }
    line_ += w.M.PopList.Item(m).Sum ? '1' : '0';
    line_ += "\r\n";
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
  }
  if (std::ferror(file_)) failed_ = true;
  if (failed_) {
    reporter_.Complain("Error writing raw data output");
    Close();
  }
}

void TRawDataWriter::Close() {
  if (file_) {
    if (std::fclose(file_) != 0 && !failed_) {
      failed_ = true;
      reporter_.Complain("Error writing raw data output");
    }
    file_ = nullptr;
  }
}

}  // namespace vostrel
