"""The example scripts run, their numbers make sense, and a chart goes only where --plot says."""

import csv
import importlib.util
import io
import subprocess
import sys

import pytest

from conftest import EXAMPLES

HAS_MATPLOTLIB = importlib.util.find_spec("matplotlib") is not None


def run_example(name, *args, cwd):
    cwd.mkdir()
    return subprocess.run([sys.executable, str(EXAMPLES / "python" / name), *map(str, args)],
                          capture_output=True, text=True, timeout=120, cwd=cwd)


def test_harvest_sweep_writes_a_table_of_risk_against_rate(tmp_path):
    chart = tmp_path / "charts" / "sweep.png"
    chart.parent.mkdir()
    out = run_example("harvest_sweep.py", "--replications", "40", "--rates", "0", "0.3", "0.15", "--plot", chart,
                      cwd=tmp_path / "work")
    assert out.returncode == 0, out.stderr
    rows = list(csv.DictReader(io.StringIO(out.stdout)))
    assert [float(r["harvest_rate"]) for r in rows] == [0, 0.15, 0.3]
    # The collecting shows: from hardly any risk to a likely fall below the threshold.
    risks = [float(r["extinction_risk"]) for r in rows]
    assert risks == sorted(risks) and risks[0] < 0.1 and risks[-1] > 0.5
    for r in rows:
        assert float(r["lower_95"]) <= float(r["extinction_risk"]) <= float(r["upper_95"])
    assert list((tmp_path / "work").iterdir()) == []
    assert chart.exists() == HAS_MATPLOTLIB


def test_harvest_strategies_compares_copies_with_tidy_results(tmp_path):
    pytest.importorskip("pandas")
    chart = tmp_path / "charts" / "strategies.png"
    chart.parent.mkdir()
    out = run_example("harvest_strategies.py", "--replications", "30", "--plot", chart, cwd=tmp_path / "work")
    assert out.returncode == 0, out.stderr
    rows = list(csv.DictReader(io.StringIO(out.stdout)))
    assert [r["strategy"] for r in rows] == ["no harvest", "light (10%)", "heavy (30%)"]
    harvests = [float(r["mean_total_harvest"]) for r in rows]
    assert harvests[0] == 0 < min(harvests[1:])
    # Heavier collecting: fewer skinks at the end and a higher risk of falling to the threshold.
    finals = [float(r["mean_final_abundance"]) for r in rows]
    assert finals[0] > finals[1] > finals[2]
    risks = [float(r["risk_at_threshold"]) for r in rows]
    assert risks[0] < risks[1] < risks[2]
    assert list((tmp_path / "work").iterdir()) == []
    assert chart.exists() == HAS_MATPLOTLIB
