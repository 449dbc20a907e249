"""Tidy results: every table as a data frame with the columns R's data frames have."""

import numpy as np
import pytest
import vostrel

# The columns R's vostrel_run() gives each table (r/vostrel/tests/testthat/test-run.R checks
# the same list there).
COLUMNS = {
    "trajectory": ["time", "mean", "sd", "minimum", "maximum"],
    "occupancy": ["time", "mean", "sd", "minimum", "maximum"],
    "harvest": ["time", "mean", "sd", "minimum", "maximum"],
    "interval_extinction": ["threshold", "probability", "lower", "upper"],
    "terminal_extinction": ["threshold", "probability", "lower", "upper"],
    "interval_explosion": ["threshold", "probability", "lower", "upper"],
    "terminal_explosion": ["threshold", "probability", "lower", "upper"],
    "quasi_extinction_time": ["time", "probability", "cumulative", "lower", "upper"],
    "quasi_explosion_time": ["time", "probability", "cumulative", "lower", "upper"],
    "final_stages": ["population", "stage", "mean", "sd", "minimum", "maximum"],
    "population_trajectories": ["population", "time", "mean", "sd", "minimum", "maximum"],
    "local_occupancy": ["population", "mean", "sd", "minimum", "maximum"],
    "local_extinction_duration": ["population", "mean", "sd", "minimum", "maximum"],
    "interval_decline": ["percent_decline", "probability", "lower", "upper"],
    "terminal_decline": ["percent_decline", "probability", "lower", "upper"],
    "harvest_risk": ["threshold", "probability", "lower", "upper"],
}
WHOLE = {"time", "population", "stage"}


@pytest.fixture(scope="module")
def results(tmp_path_factory):
    from conftest import EXAMPLES
    model = vostrel.load(EXAMPLES / "metapopulation_dispersal.mp")
    model.replications = 30
    return model.run(seed=2)


@pytest.mark.parametrize("kind", COLUMNS)
def test_every_table_has_its_columns_whole_numbers_as_integers(results, kind):
    table = results.table(kind)
    assert list(table) == COLUMNS[kind]
    for name, column in table.items():
        assert column.dtype == (np.int64 if name in WHOLE else np.float64), name
        assert len(column) == len(table["mean" if "mean" in table else "probability"])
        np.testing.assert_array_equal(column, results[kind][name])


def test_to_frame_gives_pandas_the_same_columns(results):
    pandas = pytest.importorskip("pandas")
    frame = results.to_frame("final_stages")
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == COLUMNS["final_stages"]
    assert frame["population"].dtype == np.int64
    # Long form: one row per population and stage, the stage means of a population summing to
    # its share of the final total.
    per_population = frame.groupby("population")["mean"].sum()
    assert list(per_population.index) == [1, 2, 3, 4]
    assert per_population.sum() == pytest.approx(results["trajectory"]["mean"][-1], rel=1e-6)
    trajectory = results.to_frame("trajectory")
    assert trajectory.set_index("time").loc[0, "mean"] == results["trajectory"]["mean"][0]


def test_an_unknown_kind_is_a_key_error_naming_the_kinds(results):
    with pytest.raises(KeyError, match="the kinds are trajectory, occupancy"):
        results.table("trajectories")


def test_results_are_a_read_only_mapping(results):
    from collections.abc import Mapping
    assert isinstance(results, Mapping)
    assert set(COLUMNS) <= set(results.keys())
    assert "seed" in results and results.get("nothing") is None
    assert repr(results).splitlines()[0] == "<vostrel.Results: 30 replications of 100 time steps, seed 2>"


def test_a_sensitivity_rank_is_an_integer(example):
    path = example("single_population.mp")
    model = vostrel.load(path)
    model.replications = 10
    table = vostrel.sensitivity(model, ["K"], seed=1, workers=1)
    assert table["Rank"].dtype == np.int64
    assert list(table["Rank"]) == [0, 1]


def test_the_abundance_array_gives_the_trajectories_the_run_accumulated():
    from conftest import EXAMPLES
    model = vostrel.load(EXAMPLES / "metapopulation_dispersal.mp")
    model.replications, model.duration = 12, 15
    results = model.run(seed=8, abundances=True)
    every = results["abundances"]
    assert every.shape == (12, 4, 16) and every.dtype == np.int32
    # Read back from the raw data file, summarised here: the accumulators' numbers.
    trajectories = results.table("population_trajectories")
    for population in range(1, 5):
        ours = trajectories["population"] == population
        counts = every[:, population - 1, :]
        np.testing.assert_allclose(counts.mean(axis=0), trajectories["mean"][ours], rtol=1e-6)
        np.testing.assert_array_equal(counts.min(axis=0)[1:], trajectories["minimum"][ours][1:])
        np.testing.assert_array_equal(counts.max(axis=0)[1:], trajectories["maximum"][ours][1:])
    # The smallest total of each replication after the start.
    smallest = every.sum(axis=1)[:, 1:].min(axis=1)
    assert results["expected_minimum_abundance"] == pytest.approx(smallest.mean(), rel=1e-6)
    assert model.run(seed=8)["abundances"] is None
