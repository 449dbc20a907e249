"""Eigen analysis and stochastic growth: the numbers of the program's own reports."""

import csv
import io

import numpy as np
import pytest
import vostrel

from conftest import EXAMPLES, FIXTURES, run_program


def eigen_report(path, pop):
    """The --eigen CSV report as (matrix, lambda, per-stage table, elasticities, sensitivities)."""
    out = run_program(path, "--eigen", "--pop", pop, "--csv", cwd=path.parent)
    assert out.returncode == 0, out.stderr
    rows = list(csv.reader(io.StringIO(out.stdout)))
    found = {}
    i = 0
    while i < len(rows):
        row = rows[i]
        head = row[0] if row else ""
        if head.startswith("Stage matrix") or head.startswith("Elasticities") or head.startswith("Sensitivities"):
            n = len(rows[i + 1]) - 1
            found[head.split()[0].rstrip(":")] = np.array(
                [[float(v) for v in r[1:]] for r in rows[i + 2 : i + 2 + n]]
            )
            i += 2 + n
            continue
        if head.startswith("Growth rate"):
            found["lambda"] = float(row[1])
        if head == "Stage":
            n = len(found["Stage"])
            found["table"] = np.array([[float(v) for v in r[1:]] for r in rows[i + 1 : i + 1 + n]])
        i += 1
    return found


@pytest.mark.parametrize(
    "name,pop", [("single_population.mp", 1), ("metapopulation_dispersal.mp", 2), ("matrices_and_properties.mp", 1)]
)
def test_eigen_equals_the_eigen_report(name, pop):
    path = EXAMPLES / name
    report = eigen_report(path, pop)
    e = vostrel.load(str(path)).eigen(pop)
    np.testing.assert_allclose(e["matrix"], report["Stage"], atol=5e-5)
    assert e["lambda"] == pytest.approx(report["lambda"], abs=5e-5)
    table = report["table"]
    np.testing.assert_allclose(e["initial_distribution"], table[:, 0], atol=5e-4)
    np.testing.assert_allclose(e["stable_distribution"], table[:, 1], atol=5e-4)
    np.testing.assert_allclose(e["reproductive_values"], table[:, 2], atol=5e-4)
    finite = e["residence_times"] > 0  # 0 stands for infinity
    np.testing.assert_allclose(e["residence_times"][finite], table[finite, 3], atol=5e-3)
    np.testing.assert_allclose(e["elasticities"], report["Elasticities"], atol=5e-5)
    np.testing.assert_allclose(e["sensitivities"], report["Sensitivities"], atol=5e-5)


@pytest.mark.parametrize(
    "call,error,text",
    [
        (lambda m: m.eigen(9), IndexError, "Population 9 does not exist; the model has populations 1 to 4"),
        (lambda m: m.stochastic_growth(0), IndexError, "Population 0 does not exist"),
        (lambda m: m.stochastic_growth(1, steps=10), ValueError, "100"),
    ],
)
def test_analyses_refuse_bad_arguments(call, error, text):
    model = vostrel.load(str(EXAMPLES / "metapopulation_dispersal.mp"))
    with pytest.raises(error) as raised:
        call(model)
    assert text in str(raised.value)


def test_eigen_of_a_model_with_one_stage_raises_the_programs_information():
    model = vostrel.load(str(FIXTURES / "summary" / "one_stage.mp"))
    assert model.stages == 1
    with pytest.raises(ValueError, match="Not a structured model."):
        model.eigen()


@pytest.mark.parametrize("name,pop,steps,seed", [("single_population.mp", 1, 2000, 3), ("two_sexes.mp", 1, 1000, 8)])
def test_stochastic_growth_equals_the_tools_report(name, pop, steps, seed):
    path = EXAMPLES / name
    out = run_program(path, "--stochastic-growth", "--pop", pop, "--steps", steps, "--seed", seed, "--csv",
                      cwd=path.parent)
    assert out.returncode == 0, out.stderr
    row = next(csv.DictReader(io.StringIO(out.stdout)))
    g = vostrel.load(str(path)).stochastic_growth(pop, steps=steps, seed=seed)
    for key, column in [("lambda1", "Lambda1"), ("tau2", "Tau2"), ("log_lambda_s_approximation", "LogLambdaSApprox"),
                        ("log_lambda_s", "LogLambdaS"), ("low", "Low95"), ("high", "High95"),
                        ("lambda_s", "LambdaS"), ("doubling_time", "DoublingTime")]:
        # The tool prints the doubling time with 6 digits.
        assert g[key] == pytest.approx(float(row[column]), rel=1e-5 if key == "doubling_time" else 1e-8, abs=1e-12), key
    assert (g["steps"], g["burn_in"], g["disagree"]) == (steps, int(row["BurnIn"]), row["Disagree"] == "1")
