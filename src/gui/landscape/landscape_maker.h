#pragma once
// The making of a model from a habitat map as the New from Habitat Map dialog asks for it, in
// the steps of the command `vostrel --landscape`: the choices written as a landscape
// description (NAME.json in the output folder, so that `vostrel --landscape NAME.json` makes
// the same model again) and read back by the landscape layer's own reader, the template read,
// the checks that no output is an input and that the template's data files lie beside the
// output, the build (on any thread, with progress), and the outputs written. Each step says
// what went wrong naming the file or the field. No Qt.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "landscape/landscape_build.h"
#include "landscape/landscape_description.h"

namespace vostrel {

class TDocument;
class TVostrel;

// What the dialog's fields hold.
struct TLandscapeChoices {
  std::string Suitability, Template, Folder, Name;
  double Threshold = 0.5;
  std::optional<double> Neighbourhood;  // none: the cell diagonal
  long long MinimumCells = 1;
  std::optional<double> Density;  // K = total suitability x density; else the formula
  std::string Formula;
  double FractionOfK = 0.5;
  TLandscapeDistance Distance = TLandscapeDistance::Centre;
  std::string Resistance;        // with least-cost distances
  std::optional<double> Reach;   // with least-cost distances; none: as far as the functions reach
};

// The description's text (JSON). Files inside the output folder are named relative to it,
// others by their absolute names.
std::string LandscapeDescriptionText(const TLandscapeChoices& choices);

class TLandscapeMaker {
 public:
  explicit TLandscapeMaker(TLandscapeChoices choices);
  ~TLandscapeMaker();

  // Reads the template and checks the outputs against the inputs. False with Problem().
  bool Prepare();
  // The outputs that are there already (to ask before they are replaced).
  std::vector<std::string> ExistingOutputs() const;
  // Writes NAME.json and reads it back. False with Problem().
  bool WriteDescription();
  // Finds the patches and makes the populations; safe on a worker thread (it shows no
  // message). False with Problem().
  bool Build(const TLandscapeProgress& progress);
  // Writes the model and its map file, table and raster. False with Problem() (or after the
  // model writer's own message, with Problem() empty).
  bool WriteOutputs();

  const std::string& Problem() const { return problem_; }
  std::string DescriptionFile() const;
  const TLandscapeOutputs& Outputs() const { return outputs_; }
  const TLandscapeWork& Work() const { return work_; }

 private:
  TLandscapeChoices choices_;
  TLandscapeDescription description_;
  TLandscapeOutputs outputs_;
  TLandscapeWork work_;
  std::unique_ptr<TVostrel> model_;
  std::unique_ptr<TDocument> document_;
  std::string problem_;
};

}  // namespace vostrel
