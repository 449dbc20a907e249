#pragma once
// The files a command reads (the model, its chart scale file, every data file and library the
// model names, a study description, observed counts), and the one rule every tool that writes
// files follows: none of its outputs is one of its inputs. A tool checks every file it will
// write, the default names included, before anything runs, so an output named like an input
// (by any path, a link or a hard link) never destroys it.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;

class TCommandInputs {
 public:
  // The model file, its chart scale file and, when `model` is given, every file it names
  // (relative names from the model file's folder, absolute names as they are).
  void AddModel(const std::string& modelFile, const TVostrel* model);
  void Add(const std::string& file);

  // Empty when `output` is none of the inputs: not the same existing file (device and inode),
  // nor the same name once the folders are resolved. Otherwise the refusal naming both files;
  // `what` names the output ("table file").
  std::string Problem(const std::string& output, const std::string& what) const;
  // The first refusal among `outputs`.
  std::string Problem(const std::vector<std::string>& outputs, const std::string& what) const;

 private:
  struct TInput {
    std::string Name, Resolved;
  };
  std::vector<TInput> files_;
};

}  // namespace vostrel
