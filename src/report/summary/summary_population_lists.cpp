#include "report/summary/summary_population_lists.h"

namespace vostrel::summary_detail {

bool TParameterList::Uniform() const {
  for (const std::string& e : Entries)
    if (e != Entries.front()) return false;
  return true;
}

bool TParameterList::AllUnavailable() const {
  for (const std::string& e : Entries)
    if (e != kUnavailable) return false;
  return true;
}

bool TPopulationLists::Store(TParameterList list, std::vector<std::string>& sentences) {
  for (std::string& e : list.Entries)
    if (e == kUnavailable) e.clear();
  if (list.Uniform()) {
    sentences.push_back("<P>" + list.Title + " is " + (list.Entries.empty() ? "" : list.Entries.front()) + "</P>");
    return true;
  }
  FColumns.push_back(std::move(list));
  return false;
}

void TPopulationLists::StoreAvailable(TParameterList list, std::vector<std::string>& sentences) {
  if (!list.AllUnavailable()) Store(std::move(list), sentences);
}

}  // namespace vostrel::summary_detail
