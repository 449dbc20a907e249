/*
 * Adds set_density_dependence to the Python Model class, so that a Python callable computes one
 * population's density dependence during a run. PythonFunction wraps the callable as a
 * TDensityDependenceFunction. On each call it takes the interpreter lock, copies the stage matrix
 * into a new numpy array and passes the callable a SimpleNamespace that CallObject builds from the
 * run's arguments. TakeMatrix then checks the matrix that was returned or changed in place and
 * copies it back into the run's rows. Held lets the callable and SimpleNamespace outlive the
 * binding call without touching reference counts off the lock.
 */
#include "density_binding.h"

#include <pybind11/numpy.h>

#include <memory>
#include <string>

#include "engine/run/density_dependence_function.h"
#include "scripting/script_model.h"

namespace py = pybind11;

namespace vostrel {

namespace {

// Constructing from a pointer with no base object makes numpy copy the n values, so the array
// never refers to the run's memory after the call.
template <class T>
py::array_t<T> Vector(const T* values, uint32_t n) {
  return py::array_t<T>(py::ssize_t(n), values);
}

py::array_t<bool> Flags(const uint8_t* values, uint32_t n) {
  py::array_t<bool> a{py::ssize_t(n)};
  auto w = a.mutable_unchecked<1>();
  for (uint32_t i = 0; i < n; ++i) w(i) = values[i] != 0;
  return a;
}

// The run passes an array of row addresses, not one block, so the rows are copied element by
// element. [i][j] stays the rate from stage j to stage i.
py::array_t<double> Square(const double* const* rows, uint32_t n) {
  py::array_t<double> a({py::ssize_t(n), py::ssize_t(n)});
  auto w = a.mutable_unchecked<2>();
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < n; ++j) w(i, j) = rows[i][j];
  return a;
}

// The fields of one call, named as the user library's arguments are, in Python's spelling.
py::object CallObject(const py::object& makeNamespace, const TDensityDependenceArguments& a, py::object matrix) {
  const uint32_t n = a.Stages;
  py::dict f;
  f["replication"] = a.Replication;
  f["replications"] = a.Replications;
  f["time_step"] = a.TimeStep;
  f["duration"] = a.Duration;
  f["population"] = a.Population;
  f["stages"] = n;
  f["sex_structure"] = a.SexStructure;
  f["female_stages"] = a.FemaleStages;
  f["mating_system"] = a.MatingSystem;
  f["average_mates"] = a.AverageMates;
  f["stage_weights"] = Vector(a.StageWeights, n);
  f["stage_excluded"] = Flags(a.StageExcluded, n);
  f["stage_basis_for_dd"] = Flags(a.StageBasisForDD, n);
  f["stage_breeding"] = Vector(a.StageBreeding, n);
  f["dd_acting"] = a.DDActing;
  f["dd_basis"] = a.DDBasis;
  f["rmax"] = a.Rmax;
  f["carrying_capacity"] = a.CarryingCapacity;
  f["total_abundance"] = a.TotalAbundance;
  f["stage_abundances"] = Vector(a.StageAbundances, n);
  f["constraints"] = Square(a.Constraints, n);
  f["user_parameters"] = Vector(a.UserParameters, a.UserParameterCount);
  // The namespace holds the same array object that TakeMatrix later reads when the function
  // returns None, so changes made in place are seen.
  f["matrix"] = std::move(matrix);
  // Keyword expansion turns each key into an attribute, so the function reads call.time_step and
  // the like.
  return makeNamespace(**f);
}

// The matrix the function left: what it returned, else the one it was given (changed in place).
void TakeMatrix(const py::object& returned, const py::object& given, const TDensityDependenceArguments& a) {
  // A return of None means the function changed the matrix it was given in place.
  const py::object source = returned.is_none() ? given : returned;
  const std::string whose = "the density dependence function of population " + std::to_string(a.Population);
  py::array_t<double, py::array::c_style | py::array::forcecast> m;
  try {
    // When conversion fails, the error is dropped and m stays empty. The check below then raises
    // TypeError naming the returned type. Lists and integer arrays are converted to C-ordered
    // doubles.
    m = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(source);
  } catch (const py::error_already_set&) {
  }
  if (!m) throw py::type_error(whose + " must return None or a matrix of numbers, not " +
                               std::string(py::str(py::type::of(source).attr("__name__"))));
  const auto n = py::ssize_t(a.Stages);
  // With 3 stages a 3 x 3 result passes, while a flat array of 9 or a 2 x 3 array raises
  // ValueError.
  if (m.ndim() != 2 || m.shape(0) != n || m.shape(1) != n)
    throw py::value_error(whose + " must leave a " + std::to_string(n) + " x " + std::to_string(n) + " matrix");
  auto r = m.unchecked<2>();
  for (py::ssize_t i = 0; i < n; ++i)
    for (py::ssize_t j = 0; j < n; ++j) a.StageMatrix[i][j] = r(i, j);
}

// Holds the Python function so that copies of the run's function object (made on any thread)
// never touch Python's reference counts; the last holder lets it go under the interpreter lock.
std::shared_ptr<py::object> Held(py::object function) {
  // The last copy of the run's function may be released on a thread that does not hold the
  // interpreter lock, so the deleter takes it before dropping the Python reference.
  return std::shared_ptr<py::object>(new py::object(std::move(function)), [](py::object* o) {
    const py::gil_scoped_acquire gil;
    delete o;
  });
}

TDensityDependenceFunction PythonFunction(py::object function) {
  const std::shared_ptr<py::object> held = Held(std::move(function));
  const std::shared_ptr<py::object> makeNamespace = Held(py::module_::import("types").attr("SimpleNamespace"));
  return [held, makeNamespace](const TDensityDependenceArguments& a) {
    // The lock covers the whole call, because both copies create or read Python objects.
    const py::gil_scoped_acquire gil;
    const py::object matrix = Square(a.StageMatrix, a.Stages);
    TakeMatrix((*held)(CallObject(*makeNamespace, a, matrix)), matrix, a);
  };
}

}  // namespace

void BindDensityDependence(py::module_& m) {
  py::class_<TScriptModel> model = m.attr("Model");
  model.def(
      "set_density_dependence",
      [](TScriptModel& self, const py::object& population, const py::object& function) {
        // Python's bool is a subclass of int and would pass PyIndex_Check, so True is refused here
        // instead of becoming population 1.
        if (py::isinstance<py::bool_>(population) || !PyIndex_Check(population.ptr()))
          throw py::type_error("population must be an int, not " +
                               std::string(py::str(py::type::of(population).attr("__name__"))));
        if (!function.is_none() && !PyCallable_Check(function.ptr()))
          throw py::type_error("function must be a function or None, not " +
                               std::string(py::str(py::type::of(function).attr("__name__"))));
        const int pop = py::int_(population).cast<int>();
        // None stores an empty TDensityDependenceFunction in place of a wrapper.
        self.SetDensityFunction(pop, function.is_none() ? TDensityDependenceFunction() : PythonFunction(function));
      },
      py::arg("population"), py::arg("function"),
      R"(Computes a population's density dependence with a Python function instead of the model's.

function(call) is called once per time step of every replication (and once before the first, with
call.replication == 0, for the consistency check), with the arguments a user library gets:
call.replication, replications, time_step, duration, population, stages, sex_structure,
female_stages, mating_system, average_mates, stage_weights, stage_excluded, stage_basis_for_dd,
stage_breeding, dd_acting, dd_basis, rmax, carrying_capacity, total_abundance, stage_abundances,
constraints, user_parameters, and matrix: the population's stage matrix for the time step (numpy,
stages x stages, [i, j] the rate from stage j to stage i). The function changes call.matrix in
place or returns the new matrix; the run then sets negative elements to 0 and limits survival as
it does for a library. An exception ends the run, and run() raises it; a matrix holding NaN or
an infinity ends it with ValueError naming the element. The function cannot change or run the
model it belongs to (RunError). function=None gives the
population its own density dependence back.

A model with such a function runs on one worker; a call costs a few microseconds beside the
function's own time. Copies keep the function; save() does
not (the model file cannot hold it), and the studies refuse such a model.)");
}

}  // namespace vostrel
