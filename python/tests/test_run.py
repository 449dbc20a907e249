"""Runs: the same numbers as a batch run, workers, stopping, Ctrl-C."""

import os
from collections.abc import Mapping
import signal
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pytest
import vostrel

from conftest import run_program

SEED = 4321
# Keys that describe how the results were made rather than what they are.
NOT_RESULTS = {"seed", "messages", "interrupted"}


def assert_same(a, b, path="results"):
    """Every array and number of two results equal, key by key."""
    if isinstance(a, Mapping):
        assert set(a) == set(b), path
        for key in a:
            if key not in NOT_RESULTS:
                assert_same(a[key], b[key], f"{path}[{key!r}]")
    elif isinstance(a, list):
        assert len(a) == len(b), path
        for i, (x, y) in enumerate(zip(a, b)):
            assert_same(x, y, f"{path}[{i}]")
    elif isinstance(a, np.ndarray):
        np.testing.assert_array_equal(a, b, err_msg=path)
    else:
        assert a == b, path


@pytest.mark.parametrize("name", ["single_population.mp", "metapopulation_dispersal.mp", "management.mp"])
def test_a_run_saves_what_a_batch_run_of_the_same_seed_saves(example, name):
    path = example(name)
    batch = run_program(path, "-RUN=YES", f"-RAN={SEED}", f"-DAT={path.parent}", cwd=path.parent)
    assert batch.returncode == 0, batch.stderr

    model = vostrel.load(str(path.with_name(name)))  # the batch saved its results into it
    from_batch = model.results()
    ours = vostrel.load(str(path))
    ours_results = ours.run(seed=SEED)
    assert ours_results["seed"] == SEED
    assert ours_results["replications"] == from_batch["replications"] > 4
    saved = path.with_name("ours.mp")
    ours.save(str(saved))
    assert_same(vostrel.load(str(saved)).results(), from_batch)
    # The file keeps a few digits of each figure; what the run returned is the full value.
    np.testing.assert_allclose(ours_results["trajectory"]["mean"], from_batch["trajectory"]["mean"], rtol=0.05)


def test_results_have_their_shapes(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    r = model.run(seed=1)
    steps = model.duration + 1
    for kind in ("trajectory", "occupancy", "harvest"):
        assert list(r[kind]["time"]) == list(range(steps))
        assert np.all(r[kind]["minimum"] <= r[kind]["mean"]) and np.all(r[kind]["mean"] <= r[kind]["maximum"])
    for kind in ("interval_extinction", "terminal_extinction"):
        curve = r[kind]
        assert np.all(np.diff(curve["probability"]) >= 0)  # at or below a rising threshold
        assert np.all(curve["lower"] <= curve["probability"]) and np.all(curve["probability"] <= curve["upper"])
    assert np.all(np.diff(r["interval_explosion"]["probability"]) <= 0)
    stages = r["final_stages"]
    assert list(stages["population"]) == [p for p in range(1, 5) for _ in range(model.stages)]
    assert list(stages["stage"]) == list(range(1, model.stages + 1)) * 4
    t = r["quasi_extinction_time"]
    assert np.all(np.diff(t["cumulative"]) >= 0) and t["cumulative"][-1] <= 1


def test_the_number_of_workers_does_not_change_the_results(example):
    path = example("metapopulation_dispersal.mp")
    one = vostrel.load(str(path)).run(seed=99, workers=1)
    two = vostrel.load(str(path)).run(seed=99, workers=2)
    assert_same(one, two)


def test_without_a_seed_the_clock_gives_one_and_reports_it(example):
    path = example("single_population.mp")
    model = vostrel.load(str(path))
    model.replications = 20
    first = model.run()
    assert first["seed"] > 0
    assert model.results()["seed"] == first["seed"], "the model's results name their seed too"
    again = vostrel.load(str(path))
    again.replications = 20
    assert_same(again.run(seed=first["seed"]), first)


def test_progress_returning_false_stops_the_run(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    model.replications = 10000
    model.duration = 500
    calls = []

    def progress(done, total):
        calls.append((done, total))
        return False

    r = model.run(seed=3, progress=progress)
    assert r["interrupted"]
    assert calls and calls[0][1] == 10000
    assert 1 <= r["replications"] < 10000
    assert model.results()["interrupted"]
    model.replications = 10  # fewer than were done: the results still come from a stopped run
    assert model.results()["interrupted"]


def test_other_threads_run_while_the_simulation_does(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    model.replications = 10000
    model.duration = 500
    ticks = []
    out = {}
    # The run stops once the main thread has ticked: it could not tick if the run held the lock.
    worker = threading.Thread(target=lambda: out.update(model.run(seed=2, progress=lambda d, t: len(ticks) < 5)))
    worker.start()
    while worker.is_alive():
        ticks.append(1)
        time.sleep(0.002)
    worker.join()
    assert out["interrupted"]


def test_a_model_refuses_a_second_run_and_changes_from_another_thread_while_it_runs(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    model.replications = 10000
    model.duration = 500
    refused = []

    def meddle():
        for change in (lambda: model.run(seed=2), lambda: setattr(model, "duration", 5)):
            try:
                change()
                refused.append("nothing raised")
            except vostrel.RunError as e:
                refused.append(str(e))

    def progress(done, total):
        other = threading.Thread(target=meddle)
        other.start()
        other.join()
        return False

    r = model.run(seed=3, progress=progress)
    assert refused == ["The model is running; it cannot be run or changed until the run ends",
                       "The model cannot be changed while it runs"]
    assert r["duration"] == 500
    assert model.duration == 500


def test_an_error_in_progress_stops_the_run_and_raises(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    model.replications = 10000
    model.duration = 500

    def progress(done, total):
        raise LookupError("from the callback")

    with pytest.raises(LookupError, match="from the callback"):
        model.run(seed=3, progress=progress)


def test_a_model_whose_data_file_went_missing_raises_run_error(example):
    path = example("temporal_data.mp")
    model = vostrel.load(str(path))
    path.with_name("ISLAND.KCH").unlink()
    with pytest.raises(vostrel.RunError) as raised:
        model.run(seed=1)
    assert "ISLAND.KCH" in str(raised.value)


@pytest.mark.parametrize("seed", [2**31, 2**32 - 1])
def test_seeds_the_batch_cannot_repeat_are_refused(example, seed):
    model = vostrel.load(str(example("single_population.mp")))
    with pytest.raises(ValueError, match="The seed must be between 1 and 2147483647"):
        model.run(seed=seed)


def test_ctrl_c_ends_a_long_run_at_the_end_of_a_replication(example):
    path = example("metapopulation_dispersal.mp")
    script = textwrap.dedent(
        f"""
        import sys, vostrel
        model = vostrel.load({str(path)!r})
        model.replications = 10000
        model.duration = 500
        def progress(done, total):
            if done >= 1 and not progress.told:
                print("running", flush=True)
                progress.told = True
        progress.told = False
        try:
            model.run(seed=5, progress=progress)
        except KeyboardInterrupt:
            r = model.results()
            print("interrupted", r["replications"], flush=True)
            sys.exit(0)
        print("finished", flush=True)
        """
    )
    child = subprocess.Popen(
        [sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=os.environ
    )
    try:
        assert child.stdout.readline().strip() == "running"
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    words = out.split()
    assert words[0] == "interrupted", out + err
    assert 1 <= int(words[1]) < 10000
