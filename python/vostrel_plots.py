# matplotlib plots of a run's results, of several runs overlaid, of a study's tables and of a
# matrix analysis: the numbers of the module's tables drawn on Axes the user restyles. Each
# call returns its Axes; style keywords go to the main line (or bars, or image).

_SUMMARY = {  # kind: y label; the rows are time steps
    "trajectory": "Total abundance",
    "occupancy": "Occupied populations",
    "harvest": "Total harvest",
    "population_trajectories": "Abundance",
}
_RISK = {  # kind: (x label, title)
    "interval_extinction": ("Threshold abundance", "Interval extinction risk"),
    "terminal_extinction": ("Threshold abundance", "Terminal extinction risk"),
    "interval_explosion": ("Threshold abundance", "Interval explosion risk"),
    "terminal_explosion": ("Threshold abundance", "Terminal explosion risk"),
    "interval_decline": ("Decline of the total from its initial value (%)", "Interval percent decline"),
    "terminal_decline": ("Decline of the total from its initial value (%)", "Terminal percent decline"),
    "harvest_risk": ("Threshold of the total harvest", "Risk of low harvest"),
}
_TIME = {
    "quasi_extinction_time": "Time to quasi-extinction",
    "quasi_explosion_time": "Time to quasi-explosion",
}
_PER_POPULATION = {  # kind: (y label, title)
    "local_occupancy": ("Time steps occupied", "Local occupancy"),
    "local_extinction_duration": ("Time steps extinct", "Local extinction duration"),
}
_TITLES = {"trajectory": "Trajectory summary", "occupancy": "Metapopulation occupancy",
           "harvest": "Harvest summary", "population_trajectories": "Trajectory summary",
           "final_stages": "Final stage abundances"}
PLOT_KINDS = sorted(set(_SUMMARY) | set(_RISK) | set(_TIME) | set(_PER_POPULATION) | {"final_stages"})


def _axes(ax, size=(7, 4.5)):
    if ax is not None:
        return ax
    _pyplot()
    import matplotlib.pyplot as plt
    return plt.subplots(figsize=size, layout="constrained")[1]


def _time_label(results):
    try:
        unit = results._facts()["time_unit"]
    except RunError:
        unit = ""
    return f"Time ({unit})" if unit else "Time (time steps)"


def _rows_of(table, column, value):
    keep = table[column] == value
    return {name: (values[keep] if hasattr(values, "__getitem__") and not isinstance(values, list) else values)
            for name, values in table.items()}


def _population_choice(results, kind, index):
    table = results[kind]
    populations = sorted({int(p) for p in table["population"]})
    chosen = populations[0] if index is None else index
    if chosen not in populations:
        raise ValueError(f"index {chosen} is not a population of {kind}: the populations are {populations}")
    return _rows_of(table, "population", chosen), chosen


def _draw_summary(ax, results, kind, index, label, style, overlay):
    if kind == "population_trajectories":
        table, chosen = _population_choice(results, kind, index)
        title = f"{_TITLES[kind]} (population {chosen})"
    else:
        table, title = results[kind], _TITLES[kind]
    x, mean, sd = table["time"], table["mean"], table["sd"]
    line = ax.plot(x, mean, label=label or "mean", **style)[0]
    colour = line.get_color()
    ax.fill_between(x, mean - sd, mean + sd, color=colour, alpha=0.2, linewidth=0,
                    label=None if overlay else "\u00b11 s.d.")
    ax.plot(x, table["minimum"], color=colour, linestyle=":", linewidth=1, label=None if overlay else "minimum, maximum")
    ax.plot(x, table["maximum"], color=colour, linestyle=":", linewidth=1)
    ax.set_xlabel(_time_label(results))
    ax.set_ylabel(_SUMMARY[kind])
    ax.set_ylim(bottom=0)
    return title


def _draw_band(ax, x, p, low, high, label, style, overlay, band="95% confidence band (Kolmogorov-Smirnov)"):
    line = ax.plot(x, p, label=label or "probability", **style)[0]
    ax.fill_between(x, low, high, color=line.get_color(), alpha=0.2, linewidth=0, label=None if overlay else band)
    ax.set_ylim(0, 1.02)
    ax.set_ylabel("Probability")


def _draw_risk(ax, results, kind, index, label, style, overlay):
    table = results[kind]
    x = table["percent_decline"] if "percent_decline" in table else table["threshold"]
    _draw_band(ax, x, table["probability"], table["lower"], table["upper"], label, style, overlay)
    ax.set_xlabel(_RISK[kind][0])
    ax.set_xlim(left=0)
    return _RISK[kind][1]


def _draw_time(ax, results, kind, index, label, style, overlay):
    table = results[kind]
    x = table["time"]
    _draw_band(ax, x, table["cumulative"], table["lower"], table["upper"], label or "cumulative probability", style,
               overlay, band="95% confidence band")
    if not overlay:
        ax.bar(x, table["probability"], width=0.8 * (x[1] - x[0]) if len(x) > 1 else 0.8, color="0.6",
               label="probability in each interval")
    ax.set_xlabel(_time_label(results))
    level = table["level"]
    return f"{_TIME[kind]} (threshold {level:g})"


def _bars(ax, x, table, label, style, overlay, offset=0.0, width=0.8):
    bars = ax.bar(x + offset, table["mean"], width=width, yerr=table["sd"], capsize=3,
                  label=label or "mean \u00b11 s.d.", **style)
    colour = bars.patches[0].get_facecolor() if bars.patches else None
    ax.plot(x + offset, table["minimum"], "v", color="0.25", markersize=5,
            label=None if overlay else "minimum, maximum")
    ax.plot(x + offset, table["maximum"], "^", color="0.25", markersize=5)
    return colour


def _draw_stages(ax, results, kind, index, label, style, overlay, offset=0.0, width=0.8):
    table, chosen = _population_choice(results, kind, index)
    x = table["stage"].astype(float)
    _bars(ax, x, table, label, style, overlay, offset, width)
    ax.set_xticks(table["stage"])
    ax.set_xlabel("Stage")
    ax.set_ylabel("Abundance at the end")
    return f"{_TITLES[kind]} (population {chosen})"


def _draw_per_population(ax, results, kind, index, label, style, overlay, offset=0.0, width=0.8):
    table = results[kind]
    x = table["population"].astype(float)
    _bars(ax, x, table, label, style, overlay, offset, width)
    ax.set_xticks(table["population"])
    ax.set_xlabel("Population")
    ax.set_ylabel(_PER_POPULATION[kind][0])
    return _PER_POPULATION[kind][1]


def _drawer(kind):
    if kind in _SUMMARY:
        return _draw_summary, False
    if kind in _RISK:
        return _draw_risk, False
    if kind in _TIME:
        return _draw_time, False
    if kind in _PER_POPULATION:
        return _draw_per_population, True
    if kind == "final_stages":
        return _draw_stages, True
    raise ValueError(f"no plot of \"{kind}\"; the kinds are {', '.join(PLOT_KINDS)}")


def _results_plot(self, kind, ax=None, index=None, label=None, **style):
    """Draws a table of the results with matplotlib and returns the Axes, for restyling.

    kind: a table of the results: trajectory, occupancy, harvest and population_trajectories
    (index: the population) draw the mean with a band of \u00b11 s.d. and the minimum and maximum;
    interval_extinction, terminal_extinction, interval_explosion, terminal_explosion,
    interval_decline, terminal_decline and harvest_risk the probability with its 95% band;
    quasi_extinction_time and quasi_explosion_time the cumulative probability with its band and
    the probability of each interval as bars; final_stages (index: the population),
    local_occupancy and local_extinction_duration bars of the mean \u00b11 s.d. with the minimum
    and maximum. ax: the Axes to draw on (None: a new figure); label: the legend's name of the
    main line; style: keywords of the main line or bars (color, linewidth, ...).
    Needs matplotlib (ImportError saying how to install it)."""
    draw, _ = _drawer(kind)
    ax = _axes(ax)
    title = draw(ax, self, kind, index, label, style, False)
    ax.set_title(title)
    ax.legend(fontsize="small")
    return ax


def plot(runs, kind, labels=None, ax=None, index=None, **style):
    """Overlays the same table of several runs (a list of vostrel.Results) on one Axes with a
    legend; labels: a name for each run (default "run 1", ...). The kinds and keywords are those
    of results.plot(); bars stand side by side. Returns the Axes. Needs matplotlib."""
    runs = list(runs)
    if not runs:
        raise ValueError("plot() needs at least one vostrel.Results")
    labels = [f"run {i}" for i in range(1, len(runs) + 1)] if labels is None else list(labels)
    if len(labels) != len(runs):
        raise ValueError(f"plot() got {len(runs)} runs but {len(labels)} labels")
    draw, bars = _drawer(kind)
    ax = _axes(ax)
    title = ""
    for i, (run, label) in enumerate(zip(runs, labels)):
        if bars:
            width = 0.8 / len(runs)
            title = draw(ax, run, kind, index, label, dict(style), i > 0, offset=(i - (len(runs) - 1) / 2) * width,
                         width=width)
        else:
            title = draw(ax, run, kind, index, label, dict(style), True)
    ax.set_title(title)
    # Each run's own colour names it; what its band and dotted lines are is said once, in grey.
    handles, names = ax.get_legend_handles_labels()
    if not bars:
        from matplotlib.lines import Line2D
        from matplotlib.patches import Patch
        if kind in _SUMMARY:
            handles += [Patch(color="0.5", alpha=0.3, linewidth=0), Line2D([], [], color="0.4", linestyle=":")]
            names += ["\u00b11 s.d.", "minimum, maximum"]
        else:
            handles.append(Patch(color="0.5", alpha=0.3, linewidth=0))
            names.append("95% band")
    ax.legend(handles, names, fontsize="small")
    return ax


Results.plot = _results_plot


def _heat_map(ax, matrix, names, title, cmap, style):
    import numpy as np
    matrix = np.asarray(matrix, dtype=float)
    image = ax.imshow(matrix, cmap=cmap, **style)
    ax.figure.colorbar(image, ax=ax, shrink=0.8, label=title.split(" (")[0])
    n = matrix.shape[0]
    names = list(names) if names is not None and len(names) == n else [str(i) for i in range(1, n + 1)]
    ax.set_xticks(range(n), names, rotation=30, ha="right")
    ax.set_yticks(range(n), names)
    ax.set_xlabel("From stage")
    ax.set_ylabel("To stage")
    biggest = np.nanmax(np.abs(matrix)) if matrix.size else 0
    for i in range(n):
        for j in range(matrix.shape[1]):
            if matrix[i, j] != 0:
                ax.text(j, i, f"{matrix[i, j]:.3g}", ha="center", va="center", fontsize="small",
                        color="white" if abs(matrix[i, j]) > 0.6 * biggest else "black")
    ax.set_title(title)


def plot_analysis(analysis, kind="elasticities", ax=None, **style):
    """Draws a matrix analysis (the dict of model.analyse() or vostrel.analyse()) and returns the
    Axes. kind: "sensitivities" or "elasticities" (a heat map, rows: to stage, columns: from
    stage, each element written on it), "transient" (the growth of the population from its
    start relative to the asymptotic growth, with the bounds over all starts), "stable_distribution"
    or "reproductive_values" (bars per stage). Needs matplotlib."""
    import numpy as np
    heat = kind in ("sensitivities", "elasticities")
    ax = _axes(ax, (6, 5) if heat else (7, 4.5))
    names = analysis.get("stages")
    if heat:
        _heat_map(ax, analysis[kind], names, f"{kind.capitalize()} (\u03bb = {analysis['lambda']:.4f})",
                  style.pop("cmap", "viridis"), style)
    elif kind == "transient":
        t = analysis["transient"]
        steps = np.arange(len(t["case"]))
        ax.plot(steps, t["case"], label="from the given start", **style)
        ax.plot(steps, t["upper"], "--", color="0.4", label="upper bound over all starts")
        ax.plot(steps, t["lower"], ":", color="0.4", label="lower bound over all starts")
        ax.axhline(1, color="0.7", linewidth=0.8)
        ax.set_xlabel("Time steps from the start")
        ax.set_ylabel("Abundance relative to asymptotic growth")
        ax.set_title("Transient dynamics")
        ax.legend(fontsize="small")
    elif kind in ("stable_distribution", "reproductive_values"):
        values = np.asarray(analysis[kind], dtype=float)
        labels = list(names) if names is not None and len(names) == len(values) else [str(i + 1) for i in range(len(values))]
        ax.bar(range(len(values)), values, **style)
        ax.set_xticks(range(len(values)), labels)
        ax.set_xlabel("Stage")
        ax.set_ylabel("Proportion" if kind == "stable_distribution" else "Relative to the first stage")
        ax.set_title(kind.replace("_", " ").capitalize())
    else:
        raise ValueError(f"no plot of \"{kind}\" of an analysis; the kinds are sensitivities, elasticities, transient, "
                         "stable_distribution, reproductive_values")
    return ax


def _study_measure(table, measure):
    measures = list(dict.fromkeys(table["Measure"]))
    chosen = measures[0] if measure is None else measure
    if chosen not in measures:
        raise ValueError(f"measure \"{chosen}\" is not in the study's sensitivity table: {', '.join(measures)}")
    return chosen


def _posterior_axes(study, parameter, ax, style):
    import numpy as np
    bins = study["posterior_histograms"]
    names = list(dict.fromkeys(bins["Parameter"]))
    chosen = names if parameter is None else [parameter]
    for name in chosen:
        if name not in names:
            raise ValueError(f"parameter \"{name}\" has no posterior histogram: {', '.join(names)}")
    if ax is None:
        _pyplot()
        import matplotlib.pyplot as plt
        columns = min(len(chosen), 2)
        rows = (len(chosen) + columns - 1) // columns
        figure, grid = plt.subplots(rows, columns, figsize=(4.2 * columns, 3.2 * rows), layout="constrained",
                                    squeeze=False)
        axes = list(grid.flat)
        for extra in axes[len(chosen):]:
            extra.remove()
    else:
        if len(chosen) != 1:
            raise ValueError("an Axes takes one parameter's posterior: give parameter=")
        axes = [ax]
    keep = np.asarray(bins["Parameter"], dtype=object)
    for a, name in zip(axes, chosen):
        rows = keep == name
        low, high, density = bins["From"][rows], bins["To"][rows], bins["Density"][rows]
        a.bar(low, density, width=high - low, align="edge", label="posterior (accepted samples)",
              **{"alpha": 0.8, **style})
        if "samples" in study and name in study["samples"]:
            a.hist(study["samples"][name], bins=15, density=True, histtype="step", color="0.3",
                   label="prior (all samples)")
        a.set_xlabel(name)
        a.set_ylabel("Density")
        a.set_title(f"Posterior of {name}")
    axes[0].legend(fontsize="small")
    return axes[0] if len(axes) == 1 else axes


def plot_study(study, kind, ax=None, measure=None, parameter=None, **style):
    """Draws a table of an ensemble study (the dict vostrel.ensemble() returns) and returns the Axes.

    kind: "risk_curve", the interval extinction risk over the samples (the accepted ones when the
    study has observations): the weighted mean with its 95% range; "prcc" or "src", the partial
    rank or standardised regression coefficients of each parameter for `measure` (default: the
    first of the study) as bars; "posterior", the histogram of the accepted samples' values of
    `parameter` with the prior (all samples) as an outline - without a parameter, one Axes per
    parameter in a new figure (a list of Axes). Needs matplotlib."""
    import numpy as np
    if kind == "posterior":
        if "posterior_histograms" not in study:
            raise ValueError("the study has no posterior: it needs observations (\"observed\" in its description)")
        return _posterior_axes(study, parameter, ax, style)
    ax = _axes(ax)
    if kind == "risk_curve":
        if "risk_curve" not in study:
            raise ValueError("the study has no risk curve")
        t = study["risk_curve"]
        _draw_band(ax, t["Threshold"], t["Mean"], t["Low95"], t["High95"], "mean", style, False,
                   band="95% range of the samples")
        ax.set_xlabel("Threshold abundance")
        ax.set_xlim(left=0)
        ax.set_title("Interval extinction risk of the " + ("accepted samples" if "accepted" in study else "ensemble"))
        ax.legend(fontsize="small")
    elif kind in ("prcc", "src"):
        table = study["sensitivity"]
        chosen = _study_measure(table, measure)
        rows = np.asarray(table["Measure"], dtype=object) == chosen
        names = [n for n, keep in zip(table["Parameter"], rows) if keep]
        values = np.asarray(table[kind.upper()], dtype=float)[rows]
        order = np.argsort(-np.abs(values))
        y = np.arange(len(names))
        ax.barh(y, values[order], **{"color": [("tab:blue" if v >= 0 else "tab:red") for v in values[order]], **style})
        ax.set_yticks(y, [names[i] for i in order])
        ax.invert_yaxis()
        ax.axvline(0, color="0.3", linewidth=0.8)
        ax.set_xlim(-1, 1)
        ax.set_xlabel("Partial rank correlation coefficient" if kind == "prcc" else
                      "Standardised regression coefficient")
        ax.set_title(f"{kind.upper()} of the parameters with {chosen}")
    else:
        raise ValueError(f"no plot of \"{kind}\" of a study; the kinds are risk_curve, prcc, src, posterior")
    return ax
