"""Density dependence written in Python: the same numbers as the C library, every argument a
library gets, errors raised as they were raised, and a model that keeps the function only in
memory."""

import sys
import warnings

import numpy as np
import pytest
import vostrel

from conftest import EXAMPLES

sys.path.insert(0, str(EXAMPLES / "python"))
from ricker_density import ricker as ricker_rule  # noqa: E402

from test_run import assert_same  # noqa: E402


@pytest.fixture
def ricker_model(ricker):
    model = vostrel.load(ricker, allow_library=True)
    model.replications = 30
    return model


def quiet_run(model, **options):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vostrel.RunWarning)
        return model.run(seed=11, **options)


def test_the_ricker_rule_in_python_gives_the_library_s_numbers(ricker_model):
    in_python = ricker_model.copy()
    in_python.set_density_dependence(1, ricker_rule(1.0, 0.0))  # the example's Lowland
    in_python.set_density_dependence(2, ricker_rule(2.5, 0.5))  # and Upland
    assert_same(quiet_run(in_python), quiet_run(ricker_model))
    # A function that leaves the matrix alone is not the Ricker rule: the numbers must move.
    alone = ricker_model.copy()
    alone.set_density_dependence(1, lambda call: None)
    differs = quiet_run(alone)["trajectory"]["mean"] != quiet_run(ricker_model)["trajectory"]["mean"]
    assert np.any(differs)


def test_the_function_gets_what_a_library_gets(ricker_model):
    calls = []

    def record(call):
        calls.append(call)
        call.matrix *= 0.5  # in place

    ricker_model.set_density_dependence(2, record)
    results = quiet_run(ricker_model)
    steps, replications = ricker_model.duration, ricker_model.replications
    # The consistency check first (replication 0), then every step of every replication in order.
    assert [(c.replication, c.time_step) for c in calls] == [(0, 1)] + [
        (r, t) for r in range(1, replications + 1) for t in range(1, steps + 1)
    ]
    stages = ricker_model.stages
    first = calls[1]
    assert (first.population, first.stages, first.duration, first.replications) == (2, stages, steps, replications)
    assert first.carrying_capacity == 250 and first.rmax == pytest.approx(1.6, rel=1e-6)
    assert first.total_abundance == sum(first.stage_abundances) == 120
    assert first.matrix.shape == first.constraints.shape == (stages, stages)
    # The stage matrix of the model (before stochasticity), halved by the call in place.
    np.testing.assert_allclose(first.matrix, 0.5 * ricker_model.stage_matrix(1), rtol=1e-6)
    assert list(first.user_parameters) == [2.5, 0.5]  # the library's parameters as the file gives them
    assert first.stage_excluded.dtype == bool and first.stage_abundances.dtype == np.int32
    assert results["replications"] == replications


def test_every_argument_is_the_model_s_value_in_the_library_s_order(ricker):
    # Stage properties that differ from stage to stage and a constraints row that is not
    # symmetric (its survivals within 1 in every column, so the run keeps it), written into the
    # model file, so that a field read from the wrong stage, another
    # field or the transposed matrix shows. The codes are the library header's.
    text = ricker.read_bytes()
    stages = [(b"Juvenile", b"0.5", b"FALSE", b"FALSE", b"0.0"), (b"Subadult", b"1.5", b"TRUE", b"TRUE", b"0.25"),
              (b"Adult", b"2.0", b"FALSE", b"TRUE", b"1.0")]
    for name, *values in stages:
        text = text.replace(name + b"\r\n1.0\r\nFALSE\r\nTRUE\r\n1.0\r\n", b"\r\n".join([name, *values]) + b"\r\n")
    text = text.replace(b"Constraints Matrix\r\n0.000000 0.000000 0.000000 ", b"Constraints Matrix\r\n0.000000 0.250000 0.100000 ")
    ricker.write_bytes(text)
    model = vostrel.load(ricker, allow_library=True)
    model.replications = 1
    calls = []
    model.set_density_dependence(2, lambda call: calls.append(call))
    quiet_run(model)
    call = calls[1]  # replication 1, time step 1
    assert (call.replication, call.time_step, call.population) == (1, 1, 2)
    # Females only, one female stage, monogamous: one mate each.
    assert (call.sex_structure, call.female_stages, call.mating_system, call.average_mates) == (0, 1, 0, 1.0)
    assert (call.dd_acting, call.dd_basis) == (0, 0)  # all vital rates, all stages
    np.testing.assert_array_equal(call.stage_weights, [0.5, 1.5, 2.0])
    np.testing.assert_array_equal(call.stage_excluded, [False, True, False])
    np.testing.assert_array_equal(call.stage_basis_for_dd, [False, True, True])
    np.testing.assert_array_equal(call.stage_breeding, [0.0, 0.25, 1.0])
    np.testing.assert_array_equal(call.constraints, [[0.0, 0.25, 0.1], [1, 1, 1], [1, 1, 1]])
    np.testing.assert_array_equal(call.stage_abundances, [60, 24, 36])  # Upland's initial abundances
    np.testing.assert_array_equal(call.user_parameters, [2.5, 0.5])
    # The stage matrix as the file writes it: rows are the stages individuals go to.
    np.testing.assert_allclose(call.matrix, [[0, 0.5, 1.4], [0.4, 0, 0], [0, 0.6, 0.8]], rtol=1e-6)


def test_an_error_of_the_function_ends_the_run_and_is_raised(ricker_model):
    def fails(call):
        if call.replication == 2:
            raise ZeroDivisionError("no growth here")

    ricker_model.set_density_dependence(1, fails)
    with pytest.raises(ZeroDivisionError, match="no growth here"):
        quiet_run(ricker_model)
    ricker_model.set_density_dependence(1, None)  # the population's own density dependence again
    assert quiet_run(ricker_model)["replications"] == 30


@pytest.mark.parametrize(
    "returned, error, text",
    [
        (lambda call: np.zeros((2, 2)), ValueError, "population 1 must leave a 3 x 3 matrix"),
        (lambda call: "matrix", TypeError, "must return None or a matrix of numbers"),
        (lambda call: np.full((3, 3), np.nan), ValueError,
         r"population 1 must leave finite numbers, but left NaN at row 1, column 1 of the matrix"),
        (lambda call: np.where(np.arange(9).reshape(3, 3) == 5, np.inf, call.matrix), ValueError,
         r"population 1 must leave finite numbers, but left infinity at row 2, column 3 of the matrix"),
    ],
)
def test_a_wrong_matrix_is_refused_by_name(ricker_model, returned, error, text):
    ricker_model.set_density_dependence(1, returned)
    with pytest.raises(error, match=text):
        quiet_run(ricker_model)


def test_arguments_are_checked_and_the_function_stays_in_memory(ricker_model, tmp_path):
    with pytest.raises(IndexError, match="population 3 is not a population of the model"):
        ricker_model.set_density_dependence(3, lambda call: None)
    with pytest.raises(TypeError, match="function must be a function or None, not int"):
        ricker_model.set_density_dependence(1, 5)
    with pytest.raises(TypeError, match="population must be an int"):
        ricker_model.set_density_dependence("1", lambda call: None)
    ricker_model.save(tmp_path / "before.mp", results=False)
    ricker_model.set_density_dependence(1, lambda call: None)
    with pytest.raises(ValueError, match="cannot hold the density dependence function of population 1"):
        vostrel.sweep(ricker_model, {"K@1": [500, 600]})
    # Saved, the model is the model without the function.
    ricker_model.save(tmp_path / "saved.mp", results=False)
    assert (tmp_path / "saved.mp").read_bytes() == (tmp_path / "before.mp").read_bytes()


def test_the_model_cannot_be_changed_or_run_from_its_density_function(ricker_model, tmp_path):
    refused = []

    def meddles(call):
        if refused:
            return None
        for what, change in [
            ("duration", lambda: setattr(ricker_model, "duration", 3)),
            ("replications", lambda: setattr(ricker_model, "replications", 2)),
            ("parameter", lambda: ricker_model.__setitem__(("carrying_capacity", 1), 10)),
            ("function", lambda: ricker_model.set_density_dependence(1, None)),
            ("save", lambda: ricker_model.save(tmp_path / "during.mp")),
            ("run", lambda: ricker_model.run(seed=1)),
        ]:
            try:
                change()
                refused.append((what, "nothing raised"))
            except vostrel.RunError as e:
                refused.append((what, str(e)))
        return None

    duration = ricker_model.duration
    ricker_model.set_density_dependence(1, meddles)
    r = quiet_run(ricker_model)
    changed = "The model cannot be changed while it runs"
    assert refused == [("duration", changed), ("replications", changed), ("parameter", changed),
                       ("function", changed), ("save", changed + ", nor saved"),
                       ("run", "The model is running; it cannot be run or changed until the run ends")]
    assert (r["replications"], r["duration"], r["interrupted"]) == (30, duration, False)
    ricker_model.duration = 3  # taken again once the run has ended
    assert ricker_model.duration == 3
