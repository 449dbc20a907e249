# The Python part of the module vostrel, run into it when it is imported: what a notebook
# shows. Charts the program draws (vostrel.Chart, shown inline as SVG), matplotlib plots of the
# results, studies and matrix analyses that a user restyles, and the HTML summaries of a model
# and of its results. matplotlib and an SVG renderer are optional: without them the calls that
# need them say what to install.

import html as _html
import math as _math
import os as _os
import re as _re
import shutil as _shutil
import subprocess as _subprocess


def _missing(what, pip, debian, instead):
    return ImportError(f"{what}: pip install {pip}, or on Debian apt install {debian}; {instead}")


def _pyplot():
    try:
        import matplotlib.pyplot as plt
    except ImportError:
        raise _missing("vostrel's plots need matplotlib", "matplotlib", "python3-matplotlib",
                       "results.chart(kind) draws the program's own chart without it") from None
    return plt


def _svg_to_png(svg):
    try:
        import cairosvg
    except ImportError:
        cairosvg = None
    if cairosvg is not None:
        return cairosvg.svg2png(bytestring=svg.encode("utf-8"))
    rsvg = _shutil.which("rsvg-convert")
    if rsvg:
        done = _subprocess.run([rsvg, "--format", "png"], input=svg.encode("utf-8"), capture_output=True, check=False)
        if done.returncode == 0:
            return done.stdout
        raise RunError("rsvg-convert could not render the chart: " + done.stderr.decode(errors="replace").strip())
    raise _missing("saving a chart as PNG needs an SVG renderer", "cairosvg",
                   "python3-cairosvg (or librsvg2-bin for rsvg-convert)", "chart.save(\"NAME.svg\") needs none")


class Chart:
    """A chart the program draws, as the chart tool (vostrel --chart) writes it: an SVG document.

    A notebook shows it inline. chart.svg is the SVG text; chart.save(path) writes it (".svg") or
    renders it as a PNG picture (".png", with cairosvg or rsvg-convert); chart.title, chart.kind."""

    def __init__(self, svg, kind):
        self._svg = svg
        self.kind = kind
        found = _re.search(r"<title>(.*?)</title>", svg, _re.S)
        self.title = _html.unescape(found.group(1)) if found else ""

    @property
    def svg(self):
        """The SVG document as text."""
        return self._svg

    def _repr_svg_(self):
        return self._svg

    def __repr__(self):
        return f"<vostrel.Chart {self.kind}: {self.title!r}>"

    def save(self, path):
        """Writes the chart: path ending in ".svg" the SVG document, in ".png" a PNG picture
        (needs cairosvg, or the program rsvg-convert). An old file of that name is replaced
        only once the new one is whole."""
        name = _os.fspath(path)
        if not isinstance(name, str):
            raise TypeError("path must be a str or a path to a text name")
        extension = _os.path.splitext(name)[1].lower()
        if extension == ".svg":
            data = self._svg.encode("utf-8")
        elif extension == ".png":
            data = _svg_to_png(self._svg)
        else:
            raise ValueError(f"the chart file \"{name}\" must end in .svg or .png")
        _write_file(name, data)


def _kind_code(kind):
    for k in chart_kinds():
        if (isinstance(kind, str) and kind.lower() == k["code"].lower()) or \
                (isinstance(kind, int) and not isinstance(kind, bool) and kind == k["number"]):
            return k
    return None


def _results_chart(self, kind, index=None, stage=None, element=None):
    """The program's chart of a result kind (a code or a number of vostrel.chart_kinds(), e.g.
    "Trajectory", "IntervalExtinctionRisk", "TimeToExtinction"), the very SVG `vostrel --chart`
    writes for these results; a vostrel.Chart that a notebook shows inline.

    index: the population (0: all), time step or pooling the kind selects (None: its default);
    stage: the stage of AverageStageAbundances. Model displays come from model.display()."""
    found = _kind_code(kind)
    if found is not None and not found["needs_results"]:
        raise ValueError(f"{found['code']} is a display of the model: model.display(\"{found['code']}\")")
    return Chart(self._chart_svg(kind, index, stage, element), found["code"] if found else str(kind))


def _model_display(self, kind, population=None, stage=None, element=None):
    """The program's display of the model (a display kind of vostrel.chart_kinds(), e.g.
    "DensityDependenceInR", "StableDistribution", "VitalRates", "SensitivityAndElasticity"), as
    `vostrel --chart` draws it; a vostrel.Chart that a notebook shows inline.

    population: the population shown (None: the kind's default); stage: the stage of VitalRates;
    element: the (row, column) of DensityDependenceInVitalRates. Result kinds come from
    results.chart()."""
    found = _kind_code(kind)
    if found is not None and found["needs_results"]:
        raise ValueError(f"{found['code']} is a result kind: results.chart(\"{found['code']}\")")
    return Chart(self._chart_svg(kind, population, stage, element), found["code"] if found else str(kind))


Results.chart = _results_chart
Model.display = _model_display


# Summaries: __repr__ keeps its first line; the lines after it and the HTML table say more.

def _number(value, digits=4):
    if value is None or (isinstance(value, float) and _math.isnan(value)):
        return "n/a"
    if isinstance(value, float) and value == int(value) and abs(value) < 1e9:
        return str(int(value))
    return f"{value:.{digits}g}"


def _with_limits(triple):
    value, low, high = triple
    if value is None or _math.isnan(value):
        return "n/a"
    return f"{_number(value)} (95% limits {_number(low)} to {_number(high)})"


def _model_rows(facts):
    rows = [("Title", facts["title"].splitlines()[0] if facts["title"] else ""), ("File", facts["filename"])]
    for p, pop in enumerate(facts["populations"], start=1):
        lam = "n/a" if pop["lambda"] is None else f"{pop['lambda']:.4f}"
        rows.append((f"Population {p}", f"{pop['name']}: \u03bb = {lam}"))
    unit = facts["time_unit"] or "time steps"
    rows += [("Stages", str(facts["stages"])), ("Replications", str(facts["replications"])),
             ("Duration", f"{facts['duration']} time steps ({unit})"),
             ("Quasi-extinction threshold", _number(facts["threshold"]))]
    return rows


def _results_rows(self):
    h = self._headline()
    percentiles = self["final_abundance_percentiles"]
    threshold = _number(h["threshold"])
    rows = [("Replications", str(self["replications"])), ("Duration", f"{self['duration']} time steps"),
            ("Seed", str(self["seed"])),
            (f"Interval extinction risk (total \u2264 {threshold})", _with_limits(h["interval_extinction"])),
            (f"Terminal extinction risk (total \u2264 {threshold})", _with_limits(h["terminal_extinction"])),
            ("Expected minimum abundance", _number(h["expected_minimum_abundance"])),
            ("Final abundance, mean", _with_limits(h["final_abundance"])),
            ("Median time to quasi-extinction", _number(h["median_time_to_quasi_extinction"]))]
    if len(percentiles) == 5:
        rows.append(("Final abundance, 5/25/50/75/95%", " / ".join(_number(float(v)) for v in percentiles)))
    if self["interrupted"]:
        rows.append(("Interrupted", "fewer replications than planned"))
    return rows


def _html_table(caption, rows):
    body = "".join(f"<tr><th style=\"text-align:left\">{_html.escape(k)}</th>"
                   f"<td style=\"text-align:left\">{_html.escape(v)}</td></tr>" for k, v in rows)
    return f"<table><caption style=\"text-align:left\"><b>{_html.escape(caption)}</b></caption>{body}</table>"


def _text_lines(first, rows):
    width = max(len(k) for k, _ in rows)
    return first + "".join(f"\n  {k.ljust(width)}  {v}" for k, v in rows)


_model_first_line = Model.__repr__
_results_first_line = Results.__repr__


def _model_repr(self):
    rows = _model_rows(self._facts())
    return _text_lines(_model_first_line(self), rows[:1] + rows[2:])  # the file is on the first line


def _model_html(self):
    return _html_table("vostrel.Model", _model_rows(self._facts()))


def _results_repr(self):
    try:
        rows = _results_rows(self)
    except RunError:
        return _results_first_line(self)
    return _text_lines(_results_first_line(self), rows[3:])


def _results_html(self):
    try:
        rows = _results_rows(self)
    except RunError:  # results kept without their model: what they hold themselves
        rows = [("Replications", str(self["replications"])), ("Duration", f"{self['duration']} time steps"),
                ("Seed", str(self["seed"])),
                ("Expected minimum abundance", _number(self["expected_minimum_abundance"]))]
    return _html_table("vostrel.Results", rows)


Model.__repr__ = _model_repr
Model._repr_html_ = _model_html
Results.__repr__ = _results_repr
Results._repr_html_ = _results_html
