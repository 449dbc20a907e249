#pragma once
// The landscape tool of the program: --landscape LANDSCAPE.json [--out FOLDER] finds the
// habitat patches of the description's suitability raster, makes the template model's
// populations one per patch (landscape/landscape_model.h) and writes NAME.mp, the patch table
// NAME-patches.csv, the map file, the patch raster and, with a habitat change, the populations'
// K files in NAME-K/ into FOLDER (default: the description's folder), never over one of its
// inputs. It prints what it found, dropped and used; a long build shows its progress on
// standard error when that is a terminal.

#include <ostream>
#include <string>

namespace vostrel {

// 0 when both files are written; 2 when the description or an output name is refused; 1 when
// the template, a raster or a formula's value cannot be used or a file cannot be written
// (after its message).
int LandscapeTool(const std::string& descriptionFile, const std::string& folder, std::ostream& out);

}  // namespace vostrel
