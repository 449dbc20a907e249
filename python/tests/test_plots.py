"""What a notebook shows: the program's charts (the chart tool's very SVG), matplotlib plots
whose lines hold the results' numbers, the summaries of a model and of its results, and the
messages when an optional package is missing."""

import builtins
import math
import sys

import numpy as np
import pytest

import vostrel
from conftest import run_program



@pytest.fixture
def pyplot():
    """matplotlib without a display (the plots' tests are skipped where it is not installed);
    the figures are closed afterwards."""
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    yield plt
    plt.close("all")


@pytest.fixture
def fen(example):
    """The fen skink model, run with a fixed seed, every replication's abundances kept."""
    model = vostrel.load(example("fen_skink.mp"))
    model.replications = 60
    results = model.run(seed=5, workers=1, abundances=True)
    return model, results


def totals(results):
    """Total abundance per replication and time step, from every replication's own numbers."""
    return results["abundances"].sum(axis=1).astype(float)


def after_start(total):
    """The time steps a run simulates (1 on): the interval risks look at these."""
    return total[:, 1:]


def first_bars(ax):
    from matplotlib.container import BarContainer
    return next(c for c in ax.containers if isinstance(c, BarContainer))


# (kind, index, stage, element, the chart tool's options)
CHART_CASES = [
    ("Trajectory", None, None, None, []),
    ("IntervalExtinctionRisk", None, None, None, []),
    ("32", None, None, None, []),
    ("TimeToExtinction", 2, None, None, ["--index", "2"]),
    ("Stages", 2, None, None, ["--index", "2"]),
    ("AverageStageAbundances", None, 3, None, ["--stage", "3"]),
]
DISPLAY_CASES = [
    ("StableDistribution", 2, None, None, ["--index", "2"]),
    ("DensityDependenceInR", None, None, None, []),
    ("VitalRates", None, 2, None, ["--stage", "2"]),
    ("DensityDependenceInVitalRates", None, None, (2, 1), ["--element", "2,1"]),
]


def tool_svg(model_file, kind, options, tmp_path):
    out = tmp_path / "tool.svg"
    done = run_program("--chart", kind, model_file, *options, "--out", out, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    return out.read_bytes().decode("utf-8")  # as written: the program ends its lines with CR LF


class TestProgramCharts:
    def test_a_chart_is_the_chart_tools_file_for_the_same_run(self, fen, tmp_path):
        model, results = fen
        saved = tmp_path / "saved.mp"
        model.save(saved)
        for kind, index, stage, element, options in CHART_CASES:
            chart = results.chart(kind, index=index, stage=stage, element=element)
            assert chart.svg == tool_svg(saved, kind, options, tmp_path), kind
            assert chart._repr_svg_() == chart.svg

    def test_a_display_is_the_chart_tools_file_for_the_same_model(self, example, tmp_path):
        path = example("fen_skink.mp")
        model = vostrel.load(path)
        for kind, population, stage, element, options in DISPLAY_CASES:
            chart = model.display(kind, population=population, stage=stage, element=element)
            assert chart.svg == tool_svg(path, kind, options, tmp_path), kind

    def test_results_keep_their_charts_after_the_model_runs_again(self, fen, tmp_path):
        model, results = fen
        saved = tmp_path / "first.mp"
        model.save(saved)
        first = tool_svg(saved, "Trajectory", [], tmp_path)
        model["initial_abundance", 1] = 60
        model.run(seed=9, workers=1)
        assert results.chart("Trajectory").svg == first
        assert model.results().chart("Trajectory").svg != first

    def test_refusals_name_the_argument_and_the_choices(self, fen):
        model, results = fen
        cases = [
            (lambda: results.chart("Trajectories"), ValueError, "the result kinds are Trajectory"),
            (lambda: results.chart("StableDistribution"), ValueError, "model.display(\"StableDistribution\")"),
            (lambda: model.display("Trajectory"), ValueError, "results.chart(\"Trajectory\")"),
            (lambda: results.chart("Trajectory", index=7), ValueError, "Index 7 is out of range for Trajectory"),
            (lambda: results.chart("Trajectory", stage=2), ValueError, "stage goes with VitalRates"),
            (lambda: model.display("VitalRates", stage=0), ValueError, "stages count from 1"),
            (lambda: model.display("VitalRates", stage=4), ValueError, "stage 4 is out of range"),
            (lambda: model.display("DensityDependenceInVitalRates", element=(1,)), ValueError, "(row, column)"),
            (lambda: results.chart(1.5), TypeError, "kind must be"),
            (lambda: results.chart("Trajectory", index="2"), TypeError, "index must be an int"),
        ]
        for call, error, text in cases:
            with pytest.raises(error) as raised:
                call()
            assert text in str(raised.value)

    def test_a_result_kind_that_cannot_be_shown_raises_run_error(self, example):
        model = vostrel.load(example("fen_skink.mp"))
        model.replications = 2
        results = model.run(seed=1, workers=1)
        with pytest.raises(vostrel.RunError, match="Too few replications"):
            results.chart("IntervalExtinctionRisk")

    def test_kinds_list_codes_and_numbers_that_name_the_same_chart(self, fen):
        _, results = fen
        kinds = {k["code"]: k for k in vostrel.chart_kinds()}
        assert kinds["Trajectory"]["needs_results"] and not kinds["StableDistribution"]["needs_results"]
        number = kinds["TerminalExtinctionRisk"]["number"]
        assert results.chart(number).svg == results.chart("TerminalExtinctionRisk").svg


class TestChartFiles:
    def test_saved_as_svg_or_png(self, fen, tmp_path):
        _, results = fen
        chart = results.chart("Trajectory")
        chart.save(tmp_path / "t.svg")
        assert (tmp_path / "t.svg").read_bytes().decode("utf-8") == chart.svg
        pytest.importorskip("cairosvg")
        chart.save(str(tmp_path / "t.png"))
        assert (tmp_path / "t.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
        with pytest.raises(ValueError, match="must end in .svg or .png"):
            chart.save(tmp_path / "t.pdf")
        with pytest.raises(OSError, match="missing"):
            chart.save(tmp_path / "missing" / "t.svg")

    def test_png_without_a_renderer_says_what_to_install(self, fen, tmp_path, monkeypatch):
        _, results = fen
        blocked(monkeypatch, "cairosvg")
        monkeypatch.setattr(vostrel._shutil, "which", lambda name: None)
        with pytest.raises(ImportError) as raised:
            results.chart("Trajectory").save(tmp_path / "t.png")
        assert "pip install cairosvg" in str(raised.value) and "python3-cairosvg" in str(raised.value)
        assert raised.value.__cause__ is None and raised.value.__suppress_context__ is False
        assert not (tmp_path / "t.png").exists()


def blocked(monkeypatch, name):
    """Imports of `name` fail as where the package is not installed."""
    real = builtins.__import__
    for module in list(sys.modules):
        if module == name or module.startswith(name + "."):
            monkeypatch.delitem(sys.modules, module)

    def importing(what, *args, **kwargs):
        if what == name or what.startswith(name + "."):
            raise ImportError(f"No module named '{what}'")
        return real(what, *args, **kwargs)

    monkeypatch.setattr(builtins, "__import__", importing)


@pytest.mark.usefixtures("pyplot")
class TestPlots:
    def test_summary_lines_and_band_are_the_replications_numbers(self, fen):
        _, results = fen
        total = totals(results)
        ax = results.plot("trajectory", color="purple")
        mean, minimum, maximum = ax.lines[0], ax.lines[1], ax.lines[2]
        np.testing.assert_allclose(mean.get_xdata(), np.arange(total.shape[1]))
        np.testing.assert_allclose(mean.get_ydata(), total.mean(axis=0), rtol=1e-6)
        np.testing.assert_array_equal(minimum.get_ydata(), total.min(axis=0))
        np.testing.assert_array_equal(maximum.get_ydata(), total.max(axis=0))
        band = ax.collections[0].get_paths()[0].vertices
        top = total.mean(axis=0) + total.std(axis=0, ddof=1)
        assert np.isclose(band[:, 1].max(), top.max(), rtol=1e-6)
        assert mean.get_color() == "purple"
        assert ax.get_xlabel() == "Time (years)" and ax.get_ylabel() == "Total abundance"
        assert ax.get_title() == "Trajectory summary"

    def test_risk_curves_are_the_shares_of_replications(self, fen):
        _, results = fen
        total = totals(results)
        cases = [
            ("interval_extinction", lambda x: (after_start(total).min(axis=1) <= x).mean()),
            ("terminal_extinction", lambda x: (total[:, -1] <= x).mean()),
            ("interval_explosion", lambda x: (after_start(total).max(axis=1) >= x).mean()),
            ("terminal_explosion", lambda x: (total[:, -1] >= x).mean()),
        ]
        for kind, share in cases:
            ax = results.plot(kind)
            line = ax.lines[0]
            expected = [share(x) for x in line.get_xdata()]
            np.testing.assert_allclose(line.get_ydata(), expected, err_msg=kind)
            assert ax.get_ylabel() == "Probability" and ax.get_xlabel() == "Threshold abundance"

    def test_every_kind_draws_its_tables_numbers(self, fen):
        _, results = fen
        cases = [  # kind, index, the table column on the main line (or bars)
            ("occupancy", None, "mean"), ("harvest", None, "mean"), ("interval_decline", None, "probability"),
            ("terminal_decline", None, "probability"), ("harvest_risk", None, "probability"),
            ("quasi_extinction_time", None, "cumulative"), ("quasi_explosion_time", None, "cumulative"),
            ("population_trajectories", 2, "mean"), ("final_stages", 2, "mean"),
            ("local_occupancy", None, "mean"), ("local_extinction_duration", None, "mean"),
        ]
        for kind, index, column in cases:
            table = results[kind]
            if index is not None:
                keep = table["population"] == index
                table = {k: v[keep] for k, v in table.items() if hasattr(v, "shape")}
            ax = results.plot(kind, index=index)
            if ax.lines and kind not in ("final_stages", "local_occupancy", "local_extinction_duration"):
                drawn = ax.lines[0].get_ydata()
            else:
                drawn = [bar.get_height() for bar in first_bars(ax)]
            np.testing.assert_allclose(drawn, table[column], err_msg=kind)
            assert ax.get_title() and ax.get_xlabel() and ax.get_ylabel(), kind

    def test_runs_overlaid_with_their_labels(self, fen):
        model, first = fen
        model["initial_abundance", 1] = 60
        second = model.run(seed=5, workers=1)
        ax = vostrel.plot([first, second], "trajectory", labels=["as saved", "60 in North Fen"])
        means = [line for line in ax.lines if line.get_label() in ("as saved", "60 in North Fen")]
        np.testing.assert_allclose(means[0].get_ydata(), first["trajectory"]["mean"])
        np.testing.assert_allclose(means[1].get_ydata(), second["trajectory"]["mean"])
        assert means[0].get_color() != means[1].get_color()
        legend = [t.get_text() for t in ax.get_legend().get_texts()]
        assert legend == ["as saved", "60 in North Fen", "\u00b11 s.d.", "minimum, maximum"]
        bars = vostrel.plot([first, second], "final_stages", labels=["a", "b"], index=1)
        assert [b.get_height() for b in first_bars(bars)] == list(first["final_stages"]["mean"][:3])
        with pytest.raises(ValueError, match="2 runs but 1 labels"):
            vostrel.plot([first, second], "trajectory", labels=["one"])
        with pytest.raises(ValueError, match="the kinds are"):
            first.plot("trajectories")

    def test_matrix_analysis_heat_maps_and_transients(self, fen):
        model, _ = fen
        analysis = model.analyse(1)
        for kind in ("sensitivities", "elasticities"):
            ax = vostrel.plot_analysis(analysis, kind)
            np.testing.assert_array_equal(ax.images[0].get_array(), analysis[kind])
            assert [t.get_text() for t in ax.get_yticklabels()] == analysis["stages"]
        ax = vostrel.plot_analysis(analysis, "transient")
        np.testing.assert_array_equal(ax.lines[0].get_ydata(), analysis["transient"]["case"])
        # Elasticities sum to 1 whatever the matrix: the heat map's numbers too.
        assert vostrel.plot_analysis(analysis, "elasticities").images[0].get_array().sum() == pytest.approx(1)

def test_missing_matplotlib_says_what_to_install(fen, monkeypatch):
    _, results = fen
    blocked(monkeypatch, "matplotlib")
    for call in (lambda: results.plot("trajectory"), lambda: vostrel.plot([results], "trajectory")):
        with pytest.raises(ImportError) as raised:
            call()
        text = str(raised.value)
        assert "pip install matplotlib" in text and "apt install python3-matplotlib" in text
        assert raised.value.__cause__ is None and raised.value.__suppress_context__


@pytest.mark.usefixtures("pyplot")
class TestStudyPlots:
    @pytest.fixture
    def study(self, example, tmp_path):
        example("fen_skink.mp")
        (tmp_path / "small.json").write_text("""{
          "model": "fen_skink.mp", "design": "latin-hypercube", "samples": 16, "replications": 20,
          "seed": 3, "workers": 1,
          "parameters": [{"name": "K@all", "distribution": "uniform", "min": 200, "max": 800},
                         {"name": "Rmax@all", "distribution": "uniform", "min": 1.1, "max": 1.5}],
          "measures": ["ExpectedMinimumAbundance", "IntervalExtinctionRisk"],
          "observed": {"file": "counts.csv", "accept": 0.5}}""")
        return vostrel.ensemble(tmp_path / "small.json", out=tmp_path / "out")

    def test_the_bars_and_curves_are_the_tables(self, study):
        table = study["sensitivity"]
        ax = vostrel.plot_study(study, "prcc", measure="ExpectedMinimumAbundance")
        rows = [i for i, m in enumerate(table["Measure"]) if m == "ExpectedMinimumAbundance"]
        drawn = {label.get_text(): bar.get_width()
                 for label, bar in zip(ax.get_yticklabels(), first_bars(ax))}
        assert drawn == {table["Parameter"][i]: pytest.approx(table["PRCC"][i]) for i in rows}
        curve = vostrel.plot_study(study, "risk_curve").lines[0]
        np.testing.assert_array_equal(curve.get_ydata(), study["risk_curve"]["Mean"])
        axes = vostrel.plot_study(study, "posterior")
        assert [a.get_xlabel() for a in axes] == ["K@all", "Rmax@all"]
        one = vostrel.plot_study(study, "posterior", parameter="Rmax@all")
        bins = study["posterior_histograms"]
        keep = np.array(bins["Parameter"], dtype=object) == "Rmax@all"
        np.testing.assert_allclose([b.get_height() for b in first_bars(one)], bins["Density"][keep])
        with pytest.raises(ValueError, match="is not in the study's sensitivity table"):
            vostrel.plot_study(study, "src", measure="Nothing")


class TestSummaries:
    def test_model_summary_names_its_populations_and_their_growth(self, fen):
        model, _ = fen
        text, page = repr(model), model._repr_html_()
        lam = max(abs(np.linalg.eigvals(model.stage_matrix(1))))
        for shown in ("Fen skink: two fens, floods and collecting", "North Fen", "South Fen", f"{lam:.4f}",
                      "50 time steps (years)", "60"):
            assert shown in text and shown in page, shown
        assert page.startswith("<table>")

    def test_results_summary_gives_the_risks_at_the_threshold_with_limits(self, fen):
        model, results = fen
        total = totals(results)
        threshold = model["quasi_extinction_threshold"]
        interval = (after_start(total).min(axis=1) <= threshold).mean()
        terminal = (total[:, -1] <= threshold).mean()
        final = total[:, -1]
        half = 1.96 * final.std(ddof=1) / math.sqrt(len(final))
        h = results._headline()
        assert h["interval_extinction"][0] == pytest.approx(interval)
        assert h["terminal_extinction"][0] == pytest.approx(terminal)
        assert h["expected_minimum_abundance"] == pytest.approx(after_start(total).min(axis=1).mean())
        # The program holds the summary in single precision.
        assert h["final_abundance"] == pytest.approx((final.mean(), final.mean() - half, final.mean() + half), rel=1e-5)
        curve = results["interval_extinction"]
        at = np.flatnonzero(curve["threshold"] == threshold)
        if at.size:  # the threshold on the curve: its limits are the band's there
            assert h["interval_extinction"][1:] == pytest.approx((curve["lower"][at[0]], curve["upper"][at[0]]))
        text, page = repr(results), results._repr_html_()
        for shown in (f"{interval:.4g}", f"{terminal:.4g}", f"{after_start(total).min(axis=1).mean():.4g}",
                      f"{np.percentile(final, 50):.4g}", f"\u2264 {threshold:g}"):
            assert shown in text and shown in page, shown
        assert text.splitlines()[0] == "<vostrel.Results: 60 replications of 50 time steps, seed 5>"
