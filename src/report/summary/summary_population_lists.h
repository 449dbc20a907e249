#pragma once
// Internal to the model summary: the per-population parameter lists of its Populations
// section. A list holds a title and one text per population; "<unavailable>" marks a
// parameter that does not apply to a population and is shown empty. Storing a list that is
// uniform (all its entries equal as texts) gives its group the sentence "title is value";
// any other list becomes a column of the section's table, in the order of storing.

#include <string>
#include <vector>

namespace vostrel::summary_detail {

inline constexpr const char* kUnavailable = "<unavailable>";

struct TParameterList {
  std::string Title;
  std::vector<std::string> Entries;  // one per population, in list order

  bool Uniform() const;
  bool AllUnavailable() const;
};

class TPopulationLists {
 public:
  // Empties the "<unavailable>" entries, then adds the sentence to `sentences` (a uniform
  // list) or the list to the columns. Returns whether the list was uniform.
  bool Store(TParameterList list, std::vector<std::string>& sentences);
  // Stores the list unless none of its entries applies.
  void StoreAvailable(TParameterList list, std::vector<std::string>& sentences);

  const std::vector<TParameterList>& Columns() const { return FColumns; }

 private:
  std::vector<TParameterList> FColumns;
};

}  // namespace vostrel::summary_detail
