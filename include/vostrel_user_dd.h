/*
 * vostrel_user_dd.h: the interface between Vostrel and a user density-dependence library.
 *
 * A model whose populations all use "User-defined" density dependence names a shared library
 * (a .so file). Vostrel loads it with dlopen, looks up the four functions below by these exact
 * names with dlsym, and calls them with exactly these argument lists in the platform's C
 * calling convention. Include this header in the library's source so that the compiler checks
 * every definition against it, and export the functions (VOSTREL_USER_DD_EXPORT keeps them
 * visible when the library is built with -fvisibility=hidden). The library must be built for
 * the word size of the program (a 64-bit Vostrel loads 64-bit libraries only).
 *
 *   ComputeDensityDependence   required; called once per population per time step
 *   InitializeSimulation       optional; called once before the replications of a run
 *   FinalizeSimulation         optional; called once when a run ends
 *   GetUserParametersInfo      optional; describes the library's per-population parameters
 *
 * Conventions of every call:
 *   - Arrays are passed as the address of their first element, which belongs to stage 1 (or to
 *     parameter 1). Only the first `stages` elements are meaningful.
 *   - A matrix is passed as the address of an array of row addresses, row 1 first; each row is
 *     an array of double, column 1 first. Only the first `stages` rows and columns are
 *     meaningful. Element [i][j] is the rate from stage j (source) to stage i (destination).
 *   - Booleans in arrays are single bytes, 0 or 1.
 *   - Enumerations are passed as int32_t values (the VOSTREL_... constants below).
 *   - Texts are zero-terminated single-byte Windows-1252 texts (plain ASCII is always safe).
 *   - The library must not keep any address it receives beyond the call that passed it.
 *   - The calls come from one thread, strictly one after another, one population at a time.
 *   - The floating-point environment is reset after every call, so the library may change it.
 *
 * Error protocol. One error code (int32_t) and one message buffer of
 * VOSTREL_USER_DD_MESSAGE_SIZE bytes live for the whole run; their addresses are passed to
 * every call, so the library sees its own earlier code. A run starts with code 0 and an empty
 * message. After each call of ComputeDensityDependence Vostrel looks at the code:
 *   code < 0    a warning: the message is shown as a run warning, then the code is set back
 *               to 0 and the message emptied; the run goes on.
 *   code == 1   an error that does not stop the run: the code and the message are kept; when
 *               the run ends they are reported as "Error reported by user-defined DLL.
 *               Code=1; message=" followed by the message.
 *   code >= 2   a serious error: kept and reported like code 1, and in addition no further
 *               replication starts; the replication in progress runs to its last time step
 *               (the library is still called and sees its code).
 * The message is read up to its first zero byte, at most VOSTREL_USER_DD_MESSAGE_SIZE bytes.
 * After InitializeSimulation a code of 1 or more ends the run before the first replication,
 * without results and without a message (FinalizeSimulation is still called).
 */
#ifndef VOSTREL_USER_DD_H
#define VOSTREL_USER_DD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define VOSTREL_USER_DD_EXPORT __attribute__((visibility("default")))
#else
#define VOSTREL_USER_DD_EXPORT
#endif

/* Size in bytes of the error message buffer. */
#define VOSTREL_USER_DD_MESSAGE_SIZE 256

/* Sex structure of the model (argument sexStructure). */
enum VostrelSexStructure {
  VOSTREL_ONLY_FEMALE = 0,
  VOSTREL_ONLY_MALE = 1,
  VOSTREL_ALL_INDIVIDUALS = 2,
  VOSTREL_TWO_SEXES = 3
};

/* Mating system of a two-sex model (argument matingSystem). */
enum VostrelMatingSystem { VOSTREL_MONOGAMOUS = 0, VOSTREL_POLYGYNOUS = 1, VOSTREL_POLYANDROUS = 2 };

/* Vital rates that density dependence affects (argument ddActing). */
enum VostrelDDActing {
  VOSTREL_DD_ALL_VITAL_RATES = 0,
  VOSTREL_DD_FECUNDITIES = 1,
  VOSTREL_DD_SURVIVALS = 2,
  VOSTREL_DD_NONE_CHOSEN = 3
};

/* Abundance that drives density dependence (argument ddBasis). */
enum VostrelDDBasis {
  VOSTREL_DD_BASIS_ALL_STAGES = 0,
  VOSTREL_DD_BASIS_SELECTED_STAGES = 1,
  VOSTREL_DD_BASIS_FECUNDITY_WEIGHTED = 2
};

/*
 * ComputeDensityDependence (required): turns the population's stage matrix for this time step
 * into its density-dependent form, in place.
 *
 *   replication       the replication in progress, from 1 (1 in a deterministic run); 0 in
 *                     the consistency check Vostrel makes once per population, at time step
 *                     1, before the first replication
 *   replications      number of replications of the run (0: one deterministic replication)
 *   timestep          the time step in progress, from 1
 *   duration          number of time steps of a replication
 *   population        number of the population, from 1
 *   stages            number of stages
 *   sexStructure      a VostrelSexStructure value
 *   femaleStages      number of female stages (the first ones) in a two-sex model
 *   matingSystem      a VostrelMatingSystem value
 *   averageMates      females per male (polygynous), males per female (polyandrous), else 1
 *   stageWeights      per stage: the stage's weight (float)
 *   stageExcluded     per stage: 1 when the stage is excluded from population totals
 *   stageBasisForDD   per stage: 1 when the stage counts in the abundance that drives density
 *                     dependence (basis VOSTREL_DD_BASIS_SELECTED_STAGES)
 *   stageBreeding     per stage: the proportion of breeders
 *   ddActing          a VostrelDDActing value
 *   ddBasis           a VostrelDDBasis value
 *   rmax              the population's Rmax as entered in the model
 *   carryingCapacity  the population's carrying capacity in this time step (0 or more)
 *   totalAbundance    the population's total abundance
 *   stageAbundances   per stage: the population's abundance
 *   constraints       matrix: the share of each matrix element that is survival (0 to 1);
 *                     the rest of the element is fecundity
 *   userParameters    per parameter: the population's values of the parameters described by
 *                     GetUserParametersInfo (none when the library describes none)
 *   stageMatrix       matrix, read and written: on entry the population's stage matrix for
 *                     this time step; the library writes the density-dependent matrix into it.
 *                     Vostrel then sets negative elements to 0, cuts survival parts above 1 and
 *                     scales survival column sums above 1 down to 1.
 *   errorCode         the run's error code (see the error protocol above)
 *   errorMessage      the run's message buffer, VOSTREL_USER_DD_MESSAGE_SIZE bytes
 */
VOSTREL_USER_DD_EXPORT void ComputeDensityDependence(
    uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration, uint32_t population,
    uint32_t stages, int32_t sexStructure, uint32_t femaleStages, int32_t matingSystem, double averageMates,
    const float* stageWeights, const uint8_t* stageExcluded, const uint8_t* stageBasisForDD,
    const double* stageBreeding, int32_t ddActing, int32_t ddBasis, double rmax, double carryingCapacity,
    int32_t totalAbundance, const int32_t* stageAbundances, const double* const* constraints,
    const double* userParameters, double* const* stageMatrix, int32_t* errorCode, char* errorMessage);

/*
 * InitializeSimulation (optional): called once per run after the run's arrays exist and before
 * the consistency check and the first replication.
 *
 *   replications  number of replications (0: one deterministic replication)
 *   duration      number of time steps of a replication
 *   populations   number of populations
 *   stages        number of stages
 *   errorCode     the run's error code; a value of 1 or more ends the run before the first
 *                 replication, without results and without a message
 */
VOSTREL_USER_DD_EXPORT void InitializeSimulation(uint32_t replications, uint32_t duration, uint32_t populations,
                                                 uint32_t stages, int32_t* errorCode);

/*
 * FinalizeSimulation (optional): called once when a run ends: after its last replication
 * (also when it was stopped early), and when it ends before its first replication after
 * InitializeSimulation was called. It is not called when a run fails with an error.
 */
VOSTREL_USER_DD_EXPORT void FinalizeSimulation(void);

/*
 * GetUserParametersInfo (optional): describes the per-population parameters the library wants.
 * Vostrel calls it when it loads the library and copies the arrays at once; the arrays belong
 * to the library (static storage is the usual choice) and are never freed by Vostrel. Every
 * argument is the address of a variable of Vostrel that the library sets:
 *
 *   names      set to an array of `count` zero-terminated parameter names, shown as column
 *              titles and in messages
 *   minimums   set to an array of `count` smallest allowed values
 *   maximums   set to an array of `count` largest allowed values
 *   defaults   set to an array of `count` values given to every population when the
 *              parameters are initialized (on every load of the library)
 *   decimals   set to an array of `count` numbers of decimals with which the values are
 *              written to the model file and shown
 *   count      set to the number of parameters, 0 to 65535
 *
 * When a model file is read, values outside [minimum, maximum] are moved to the nearest bound
 * and the user is told which parameters were changed. In a run, every population holds
 * exactly `count` values, passed to ComputeDensityDependence as userParameters.
 */
VOSTREL_USER_DD_EXPORT void GetUserParametersInfo(const char*** names, const double** minimums,
                                                  const double** maximums, const double** defaults,
                                                  const uint32_t** decimals, int32_t* count);

#ifdef __cplusplus
}
#endif

#endif /* VOSTREL_USER_DD_H */
