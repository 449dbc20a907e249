#pragma once
// The example models of examples/, built in code. Each example file is what the writer makes
// of its model, so the tests can check the writer against the files and the files against
// the reader.

#include <string>
#include <vector>

namespace vostrel {
class TVostrel;
}

namespace vostrel::test {

struct ExampleModel {
  std::string file;                 // name in examples/
  void (*build)(TVostrel& model);  // fills a freshly initialized model
};

const std::vector<ExampleModel>& ExampleModels();

// The data files temporal_data.mp names; they lie beside it.
const std::vector<std::string>& TemporalDataFiles();

}  // namespace vostrel::test
