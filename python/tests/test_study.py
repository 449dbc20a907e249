"""Sweeps and sensitivity studies: the table the --sweep tool writes, and its refusals."""

import csv
import math

import numpy as np
import pytest
import vostrel

from conftest import run_program


def small_model(example):
    path = example("single_population.mp")
    model = vostrel.load(str(path))
    model.replications = 60
    model.save(str(path), results=False)
    return path


def same_cell(value, cell):
    return math.isnan(value) if cell == "" else value == pytest.approx(float(cell), rel=1e-8)


def test_a_sweep_gives_the_table_the_sweep_tool_writes(example):
    path = small_model(example)
    table = vostrel.sweep(path, {"K@1": "100:400:3", "N0": "50:80:2"}, seed=7, workers=2)
    out = path.parent / "tool.csv"
    done = run_program("--sweep", path, "K@1=100:400:3", "N0=50:80:2", "--out", out, "-RAN=7", cwd=path.parent)
    assert done.returncode == 0, done.stderr
    with open(out, newline="") as f:
        heading, *rows = list(csv.reader(f))
    assert list(table) == heading
    assert len(rows) == 6
    for i, row in enumerate(rows):
        for name, cell in zip(heading, row):
            assert same_cell(table[name][i], cell), (i, name)
    assert list(table["K@1"]) == [100, 100, 250, 250, 400, 400]
    assert len(set(table["ExpectedMinimumAbundance"])) == 6


def test_a_sensitivity_study_gives_the_table_the_sensitivity_tool_writes(example):
    path = small_model(example)
    table = vostrel.sensitivity(str(path), ["K", "RelSur"], change=0.2, seed=3, workers=1)
    out = path.parent / "tool.csv"
    done = run_program("--sensitivity", path, "K", "RelSur", "--change", "20%", "--out", out, "-RAN=3", cwd=path.parent)
    assert done.returncode == 0, done.stderr
    with open(out, newline="") as f:
        heading, *rows = list(csv.reader(f))
    assert list(table) == heading
    assert table["Parameter"] == [row[1] for row in rows]
    assert sorted(table["Parameter"]) == ["K@all", "RelSur@all", "model as saved"]
    for i, row in enumerate(rows):
        for name, cell in zip(heading, row):
            if name != "Parameter":
                assert same_cell(table[name][i], cell), (i, name)


def test_a_parameter_the_model_does_not_use_is_named_in_a_warning(example):
    path = example("management.mp")
    model = vostrel.load(str(path))
    model.replications = 10
    model.save(str(path), results=False)
    # Harvest 4 is not active.
    with pytest.warns(UserWarning, match=r"^Harvest@4 is not used by the model \(its management action is not active\)"):
        table = vostrel.sensitivity(path, ["Harvest@4"], seed=3, workers=1)
    assert table["Parameter"] == ["model as saved", "Harvest@4"]


@pytest.mark.parametrize(
    "study, message",
    [
        (lambda p: vostrel.sweep(p, {"Kx@1": [1, 2]}), "Kx"),
        (lambda p: vostrel.sweep(p, {"K@9": [100, 200]}), "no population 9"),
        (lambda p: vostrel.sweep(p, {"K@1": "100:200:2.5"}), "COUNT"),
        (lambda p: vostrel.sweep(p, {"K@1": [-5, 200]}), "K@1: -5 is out of range"),
        (lambda p: vostrel.sweep(p, {}), "at least one parameter"),
        (lambda p: vostrel.sensitivity(p, ["RelFec@7"]), "no population 7"),
        (lambda p: vostrel.sensitivity(p, change=1.5), "change"),
        (lambda p: vostrel.sweep(p, {"K": "100:200:2"}, seed=0), "seed"),
        (lambda p: vostrel.sweep(p, {"K": "100,200"}), "is not a range"),
    ],
)
def test_a_bad_argument_raises_value_error_with_the_message(example, study, message):
    path = small_model(example)
    with pytest.raises(ValueError, match=message):
        study(str(path))


def test_a_refusal_says_what_the_tool_says(example):
    path = small_model(example)
    done = run_program("--sweep", path, "K@1=-5:200:2", cwd=path.parent)
    assert done.returncode == 2
    with pytest.raises(ValueError) as raised:
        vostrel.sweep(str(path), {"K@1": "-5:200:2"})
    assert str(raised.value) in done.stderr


def test_a_file_that_cannot_be_read_raises_model_file_error(tmp_path):
    with pytest.raises(vostrel.ModelFileError):
        vostrel.sweep(str(tmp_path / "missing.mp"), {"K": [1, 2]})


def test_three_values_are_three_scenarios_of_those_values(example):
    path = small_model(example)
    table = vostrel.sweep(path, {"K@1": np.linspace(100, 300, 3)}, seed=2, workers=1)
    assert list(table["K@1"]) == [100, 200, 300]
    table = vostrel.sweep(path, {"K@1": (300, 100, 3)}, seed=2, workers=1)
    assert list(table["K@1"]) == [300, 100, 3]


def test_grid_values_are_the_decimals_the_tool_writes(example):
    path = small_model(example)
    table = vostrel.sweep(path, {"RelSur": "0.1:0.5:5"}, seed=2, workers=1)
    assert list(table["RelSur@all"]) == [0.1, 0.2, 0.3, 0.4, 0.5]  # exactly, no 0.30000000000000004
    out = path.parent / "tool.csv"
    done = run_program("--sweep", path, "RelSur=0.1:0.5:5", "--out", out, "-RAN=2", cwd=path.parent)
    assert done.returncode == 0, done.stderr
    with open(out, newline="") as f:
        cells = [row[0] for row in list(csv.reader(f))[1:]]
    assert [float(c) for c in cells] == list(table["RelSur@all"])


def test_an_ensemble_study_returns_its_tables(tmp_path):
    import shutil
    from conftest import EXAMPLES
    shutil.copy(EXAMPLES / "single_population.mp", tmp_path / "model.mp")
    study = tmp_path / "study.json"
    study.write_text('{"model": "model.mp", "samples": 6, "replications": 10, "workers": 1, "seed": 3,'
                     ' "parameters": [{"name": "K@1", "distribution": "uniform", "min": 200, "max": 600}],'
                     ' "measures": ["FinalAbundance"]}')
    r = vostrel.ensemble(study)
    assert (tmp_path / "study-Ensemble" / "report.htm").exists()
    assert list(r["measures"]["Status"]) == ["ok"] * 6
    assert list(r["samples"]["Sample"]) == [1, 2, 3, 4, 5, 6]
    assert list(r["sensitivity"]["Parameter"]) == ["K@1"]
    assert "sobol" not in r
    study.write_text('{"model": "model.mp", "samples": 6, "parameters": []}')
    with pytest.raises(ValueError, match="a list of parameters is needed"):
        vostrel.ensemble(study)


def ensemble_study(tmp_path, samples):
    import shutil
    from conftest import EXAMPLES
    shutil.copy(EXAMPLES / "single_population.mp", tmp_path / "model.mp")
    study = tmp_path / "study.json"
    study.write_text('{"model": "model.mp", "samples": %d, "replications": 10, "workers": 1, "seed": 3,'
                     ' "parameters": [{"name": "K@1", "distribution": "uniform", "min": 200, "max": 600}],'
                     ' "measures": ["FinalAbundance"]}' % samples)
    return study


def measured_samples(tmp_path):
    with open(tmp_path / "study-Ensemble" / "measures.csv", newline="") as f:
        return [row["Sample"] for row in csv.DictReader(f)]


def test_ctrl_c_stops_an_ensemble_after_the_sample_in_progress_and_it_resumes(tmp_path):
    import signal
    study = ensemble_study(tmp_path, 8)
    lines = []

    def interrupt(line):
        lines.append(line)
        signal.raise_signal(signal.SIGINT)

    with pytest.raises(KeyboardInterrupt):
        vostrel.ensemble(study, progress=interrupt)
    assert len(lines) == 1 and lines[0].startswith("Sample 1 of 8 done")
    assert measured_samples(tmp_path) == ["1"]
    with pytest.raises(vostrel.RunError, match="The study was stopped"):
        vostrel.ensemble(study, progress=lambda line: not lines.append(line) and len(lines) < 3)
    assert measured_samples(tmp_path) == ["1", "2", "3"]
    r = vostrel.ensemble(study)
    assert list(r["measures"]["Sample"]) == list(range(1, 9))
    assert list(r["measures"]["Status"]) == ["ok"] * 8
