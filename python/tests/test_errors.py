"""Errors and warnings the Python way: the usual exception types with messages naming the
argument, and a run's warnings as vostrel.RunWarning."""

import inspect
import warnings
from pathlib import Path

import pytest
import vostrel

from conftest import EXAMPLES

MODEL = EXAMPLES / "single_population.mp"


# (call on a loaded model, exception, text of the message)
WRONG_TYPES = [
    (lambda m: m.run(seed="7"), TypeError, "seed must be an int, not str"),
    (lambda m: m.run(seed=1.5), TypeError, "seed must be an int, not float"),
    (lambda m: m.run(seed=-1), ValueError, "seed must be between 0 and"),
    (lambda m: m.run(workers=True), TypeError, "workers must be an int, not bool"),
    (lambda m: m.run(progress=3), TypeError, "progress must be a function or None, not int"),
    (lambda m: m.eigen("1"), TypeError, "population must be an int, not str"),
    (lambda m: m.stage_matrix(1.0), TypeError, "matrix must be an int, not float"),
    (lambda m: m.save(3), TypeError, "path must be a str or a path"),
    (lambda m: m.save("x.mp", results="yes"), TypeError, "results must be True or False, not str"),
    (lambda m: m.__setitem__(("carrying_capacity", 1.0), 5), TypeError, "an index must be an int, not float"),
    (lambda m: m.__setitem__(("carrying_capacity", 1), [5]), TypeError, "the value must be a number, a str or"),
    (lambda m: m.get(7), TypeError, "name must be a str, not int"),
    (lambda m: m.dispersal_matrix(rows=1), TypeError, "rows must be a str, not int"),
    (lambda m: vostrel.sweep(m, [("K", [1, 2])]), TypeError, "parameters must be a dict"),
    (lambda m: vostrel.sweep(m, {"K": ["a"]}), TypeError, "the values of K must be a number, not str"),
    (lambda m: vostrel.sweep(42, {"K": [1]}), TypeError, "model must be a vostrel.Model or a model file's path"),
    (lambda m: vostrel.sensitivity(m, "K"), TypeError, "names must be a list of parameter names or None"),
    (lambda m: vostrel.load(MODEL, allow_library=1), TypeError, "allow_library must be True or False, not int"),
    (lambda m: m.results().to_frame(3), TypeError, "kind must be a str, not int"),
    # Arguments Python itself would refuse, in Python's words.
    (lambda m: m.run(seed=1, seeds=2), TypeError, "run() got an unexpected keyword argument 'seeds'"),
    (lambda m: m.run(1, seed=2), TypeError, "run() got multiple values for argument 'seed'"),
    (lambda m: m.eigen(1, 2), TypeError, "eigen() takes 2 positional arguments but 3 were given"),
    (lambda m: vostrel.load(), TypeError, "load() missing required argument: 'path'"),
    (lambda m: vostrel.sweep(m), TypeError, "sweep() missing required argument: 'parameters'"),
]


@pytest.mark.parametrize("call,error,text", WRONG_TYPES)
def test_a_wrong_type_names_the_argument_and_the_type_it_takes(call, error, text):
    model = vostrel.load(MODEL)
    model.replications = 5
    model.run(seed=1)
    with pytest.raises(error) as raised:
        call(model)
    assert text in str(raised.value)
    assert "incompatible function arguments" not in str(raised.value)
    assert "Unable to cast" not in str(raised.value)


def test_model_file_error_code_is_the_one_in_its_message(tmp_path):
    with pytest.raises(vostrel.ModelFileError) as raised:
        vostrel.load(tmp_path / "missing.mp")
    assert raised.value.code == 2
    assert str(raised.value).endswith("(code 2)")
    with pytest.raises(vostrel.ModelFileError) as raised:
        vostrel.sweep(tmp_path / "missing.mp", {"K": [1, 2]})
    assert raised.value.code == 2 and str(raised.value).endswith("(code 2)")


def test_paths_may_be_pathlib_paths(example):
    path = example("single_population.mp")
    assert isinstance(path, Path)
    model = vostrel.load(path)
    model.save(path.with_name("again.mp"))
    assert vostrel.load(path.with_name("again.mp")).filename == str(path.with_name("again.mp"))


def test_run_warnings_are_warnings_and_stay_in_the_results():
    model = vostrel.load(EXAMPLES / "metapopulation_dispersal.mp")
    model.replications = 5
    with pytest.warns(vostrel.RunWarning, match=r"Density dependence may be inconsistent") as caught:
        run_line = inspect.currentframe().f_lineno + 1
        results = model.run(seed=1)
    raised = [str(w.message) for w in caught if w.category is vostrel.RunWarning]
    assert raised == [m for m in results["messages"] if not m.startswith("Avg(S1)")]
    # A warning points at the line that ran the model, not into the module.
    assert {(w.filename, w.lineno) for w in caught} == {(__file__, run_line)}
    assert issubclass(vostrel.RunWarning, UserWarning)
    with warnings.catch_warnings():
        warnings.simplefilter("error", vostrel.RunWarning)
        with pytest.raises(vostrel.RunWarning):
            model.run(seed=1)


def test_a_run_without_warnings_raises_none(example):
    model = vostrel.load(example("single_population.mp"))
    model.replications = 5
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert model.run(seed=1)["messages"]  # the survival diagnostic only
