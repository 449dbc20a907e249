#pragma once
// TPopulationsEdit: the logic of the populations dialog. It holds editing copies of the
// model's populations (each remembering its position in the model, and a duplicate the
// position of the population it copies, whose initial stage abundances it takes on apply),
// adds, deletes, moves and duplicates them, checks and stores every typed field (numbers in the regional format,
// or data file names where a field may name a file) and applies the list to the model (OK
// and Apply), after which model preparation runs and the copies are reloaded, since
// preparation may rewrite their texts. Dropping the object without applying leaves the
// model as it was.

#include <string>
#include <vector>

#include "model/population.h"

namespace vostrel {

class TVostrel;

// The typed fields of a population, on the pages General, Density Dep., Std Dev and
// Catastrophes.
enum class TPopulationField {
  Name, XCoord, YCoord, InitAbund, RelFec, RelSur, LocalThr, RelDisp,
  MaxR, K, KSD, KChange, Allee, DDMigr, TargetPopK,
  RelVarFec, RelVarSur,
  Cat1Prob, Cat1Mult, Cat1TimeSinceLast, Cat2Prob, Cat2Mult, Cat2TimeSinceLast
};

class TPopulationsEdit {
 public:
  explicit TPopulationsEdit(TVostrel& model);

  TVostrel& Model() const { return *FModel; }
  int Count() const { return int(FList.size()); }
  // Population `pop` (from 1) of the list.
  TPopulation& Item(int pop) { return FList.at(std::size_t(pop - 1)); }
  const TPopulation& Item(int pop) const { return FList.at(std::size_t(pop - 1)); }

  bool CanAdd() const;
  // Why Add and Duplicate cannot add (the list holds as many populations as the program's
  // capacity allows, and how to raise it); empty while they can.
  std::string CapacityNote() const;
  bool CanDelete(int pop) const { return pop >= 1 && pop <= Count() && Count() > 1; }
  // Appends "Pop N" (N the new count) with the defaults and abundance 0, Rmax 1 and K 0, which
  // preparation accepts; returns its position.
  int Add();
  // Inserts a copy named CopyName(its name) after `pop`; returns its position. On apply the copy
  // takes the initial stage abundances of the population it copies.
  int Duplicate(int pop);
  // `wanted` cut to the 16 characters of a name; when another population has that name, a
  // number " #2", " #3", ... replaces its end, so that management actions can tell them apart.
  std::string UniqueName(const std::string& wanted) const;
  // The name of a copy of population `name`: UniqueName("Copy of NAME") while that fits in 16
  // characters. A longer one is cut to fit, unless the cut name is taken or reads as the copy
  // of another population ("Copy of Patch 20" for a copy of "Patch 2000" while "Patch 20"
  // exists); then it is cut one character shorter and ends in "~" ("Copy of Patch 2~"), or
  // shorter still with "~2", "~3", ... when that is taken.
  std::string CopyName(const std::string& name) const;
  // Empty when deleted, else the message that refuses it (a management action refers to the
  // population).
  std::string Delete(int pop);
  // Exchanges `pop` with its neighbour; false at the end of the list.
  bool MoveUp(int pop);
  bool MoveDown(int pop);

  // The field as the dialog shows it (numbers in the regional format).
  std::string FieldText(int pop, TPopulationField field) const;
  // Stores the typed text; empty when stored, else the message that refuses it (nothing is
  // stored then).
  std::string SetField(int pop, TPopulationField field, const std::string& text);
  // User-defined parameter `index` (from 0) of the model's user library.
  std::string UserParameterText(int pop, int index);
  std::string SetUserParameter(int pop, int index, const std::string& text);

  // Writes the list into the model, runs model preparation and reloads the copies. True when
  // the model changed (its input, or a name or the order of populations).
  bool Apply();

 private:
  TVostrel* FModel;  // not owned
  std::vector<TPopulation> FList;
  // For each entry of FList, the position in the model of the population it duplicates (0: none).
  std::vector<uint32_t> FSources;
};

}  // namespace vostrel
