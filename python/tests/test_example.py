"""The example harvest sweep runs and its risk rises with the harvest."""

import csv
import io
import subprocess
import sys

from conftest import EXAMPLES


def test_harvest_sweep_writes_a_table_of_risk_against_rate(tmp_path):
    out = subprocess.run(
        [sys.executable, str(EXAMPLES / "python" / "harvest_sweep.py"), "--replications", "40",
         "--rates", "0.5", "1.0", "0.25", "--plot", str(tmp_path / "sweep.png")],
        capture_output=True, text=True, timeout=120, cwd=tmp_path,
    )
    assert out.returncode == 0, out.stderr
    rows = list(csv.DictReader(io.StringIO(out.stdout)))
    assert [float(r["harvest_rate"]) for r in rows] == [0.5, 0.75, 1.0]
    risks = [float(r["extinction_risk"]) for r in rows]
    assert risks == sorted(risks) and risks[0] < risks[-1] == 1.0
    for r in rows:
        assert float(r["lower_95"]) <= float(r["extinction_risk"]) <= float(r["upper_95"])
