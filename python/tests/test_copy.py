"""Copies of a model, and studies of the model in memory."""

import copy

import numpy as np
import pytest
import vostrel


@pytest.mark.parametrize("make_copy", [lambda m: m.copy(), copy.copy, copy.deepcopy])
def test_a_scenario_loop_on_copies_leaves_the_original_as_it_was(example, make_copy):
    path = example("management.mp")
    original = vostrel.load(path)
    original.replications = 30
    before = {p["name"]: original[p["name"], 1] for p in vostrel.parameters()
              if p["indices"] == ["population"] and not p["read_only"]}
    risks = []
    for rate in (0.0, 0.2, 0.4):
        scenario = make_copy(original)
        assert scenario is not original
        scenario["management_amount", 1] = rate
        scenario["carrying_capacity", 1] = 700
        risks.append(scenario.run(seed=5)["terminal_extinction"]["probability"].mean())
    assert original["management_amount", 1] != 0.4
    assert {name: original[name, 1] for name in before} == before
    assert original.replications == 30
    with pytest.raises(vostrel.RunError):
        original.results()  # the runs of the copies left no results in the original
    assert risks[0] <= risks[2]


def test_a_copy_keeps_the_results_and_finds_the_data_files(example):
    path = example("temporal_data.mp")
    model = vostrel.load(path)
    model.replications = 20
    ran = model.run(seed=11)
    twin = model.copy()
    assert twin.filename == model.filename
    kept = twin.results()
    assert kept["seed"] == 11
    # The results as the model file holds them (it writes the means rounded).
    model.save(path.with_name("saved.mp"))
    saved = vostrel.load(path.with_name("saved.mp")).results()
    assert list(kept["trajectory"]["mean"]) == list(saved["trajectory"]["mean"])
    assert np.allclose(kept["trajectory"]["mean"], ran["trajectory"]["mean"], atol=0.5)
    twin["relative_fecundity", 1] = "ISLAND.FCH"  # a data file beside the original
    assert twin.run(seed=11)["replications"] == 20


def test_a_study_of_the_model_in_memory_counts_its_unsaved_changes(example):
    path = example("single_population.mp")
    model = vostrel.load(path)
    model.replications = 25
    model["carrying_capacity", 1] = 180
    in_memory = vostrel.sweep(model, {"N0": [40, 80]}, seed=9, workers=1)
    model.save(path.with_name("saved.mp"))
    from_file = vostrel.sweep(path.with_name("saved.mp"), {"N0": [40, 80]}, seed=9, workers=1)
    for column in from_file:
        assert np.array_equal(in_memory[column], from_file[column], equal_nan=True), column
    assert model.filename == str(path.with_name("saved.mp"))
    table = vostrel.sensitivity(model, ["K"], seed=9, workers=1)
    assert table["Parameter"] == ["model as saved", "K@all"]


def test_repr_says_what_the_model_is(example):
    model = vostrel.load(example("metapopulation_dispersal.mp"))
    name = repr(model.filename)
    # The first line says what the model is; the lines after it are its summary (test_plots.py).
    first = repr(model).splitlines()[0]
    assert first == f"<vostrel.Model {name}: 4 populations, 2 stages, 500 replications of 100 time steps, no results>"
    model.replications = 1
    model.run(seed=1)
    assert repr(model).splitlines()[0].endswith("1 replication of 100 time steps, holds results>")


def test_a_copy_calls_the_library_the_model_loaded_whatever_the_file_holds_now(ricker):
    import os
    import warnings
    from test_run import assert_same
    model = vostrel.load(ricker, allow_library=True)
    model.replications = 20
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vostrel.RunWarning)
        first = model.run(seed=5)
        # The library file is replaced by something that is no library at all.
        swap = ricker.parent / "swap.so"
        swap.write_bytes(b"not a library any more\n")
        os.replace(swap, ricker.parent / "ricker.so")
        copy = model.copy()
        assert_same(copy.run(seed=5), first)
