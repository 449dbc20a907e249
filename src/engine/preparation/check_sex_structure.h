#pragma once
// CheckSexStructure: the warnings about a model with both sexes before a run. Fecundities
// of the sex that does not breed, stages whose breeding share and fecundity disagree, a sex
// without breeding stages or without recruitment: none of them stops a run, but each usually
// means the stage structure and the mating system do not fit together.

namespace vostrel {

class TVostrel;
class TRunReporter;

// The run warnings of a two-sex model, to the reporter; nothing for other sex structures.
void CheckSexStructure(const TVostrel& model, TRunReporter& reporter);

}  // namespace vostrel
