#pragma once
// A landscape map file's polygons filled by population ("P n" after "POLY") name populations
// by number: when the populations are renumbered, the numbers must follow them.

#include <string>
#include <vector>

namespace vostrel {

// `text` with every "P n" of a polygon naming newPos[n] instead (n from 1; a number beyond
// newPos stays as it is). Every other byte is kept. `changed` tells whether a number changed.
std::string RenumberPolygonFills(const std::string& text, const std::vector<int>& newPos, bool& changed);

}  // namespace vostrel
