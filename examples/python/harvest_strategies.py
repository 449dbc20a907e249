#!/usr/bin/env python3
"""Compare three harvest strategies with copies of one model and tidy results.

Each strategy is a copy of fen_skink.mp (the user guide's tutorial model) with its first action,
the collecting of North Fen's adults, taking another proportion every year; the model read from
the file is never changed. Every run's tables become pandas data frames, stacked with a column naming
the strategy, so that one table compares them: the summary (expected minimum abundance, the
risk of falling to the threshold, the mean total harvest) goes to standard output or --table,
and with --plot FILE (and matplotlib installed) the mean trajectories with their +/- 1 s.d.
band and the terminal extinction risk curves are drawn into FILE.

    /usr/bin/python3 python/harvest_strategies.py              (in a copy of the examples)
    /usr/bin/python3 python/harvest_strategies.py --plot ~/strategies.png
"""

import argparse
import sys
from pathlib import Path

import vostrel

try:
    import pandas as pd
except ImportError:
    sys.exit("this example needs pandas (Debian: python3-pandas)")

HERE = Path(__file__).resolve().parent
STRATEGIES = {"no harvest": 0.0, "light (10%)": 0.1, "heavy (30%)": 0.3}


def run_strategies(model, seed):
    """{strategy: results} of a copy of `model` per strategy."""
    runs = {}
    for name, rate in STRATEGIES.items():
        scenario = model.copy()
        scenario["management_amount", 1] = rate
        runs[name] = scenario.run(seed=seed)
    return runs


def stacked(runs, kind):
    """One long table of `kind` for every strategy, with a `strategy` column first."""
    return pd.concat([results.to_frame(kind).assign(strategy=name) for name, results in runs.items()],
                     ignore_index=True)[["strategy", *runs[next(iter(runs))].table(kind)]]


def summary(runs, threshold):
    rows = []
    for name, results in runs.items():
        interval = results.to_frame("interval_extinction")
        at_or_below = interval.loc[interval["threshold"] <= threshold, "probability"]
        rows.append({
            "strategy": name,
            "harvest_rate": STRATEGIES[name],
            "expected_minimum_abundance": results["expected_minimum_abundance"],
            "risk_at_threshold": float(at_or_below.iloc[-1]) if len(at_or_below) else 0.0,
            "mean_final_abundance": float(results.to_frame("trajectory")["mean"].iloc[-1]),
            "mean_total_harvest": results["total_harvest"]["mean"],
        })
    return pd.DataFrame(rows)


def plot(runs, path):
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed: no chart", file=sys.stderr)
        return
    trajectories, risks = stacked(runs, "trajectory"), stacked(runs, "terminal_extinction")
    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    for name, t in trajectories.groupby("strategy", sort=False):
        left.plot(t["time"], t["mean"], label=name)
        left.fill_between(t["time"], t["mean"] - t["sd"], t["mean"] + t["sd"], alpha=0.2)
    for name, r in risks.groupby("strategy", sort=False):
        right.plot(r["threshold"], r["probability"], label=name)
    left.set(xlabel="time step", ylabel="total abundance (mean, +/- 1 s.d.)")
    right.set(xlabel="threshold (total abundance)", ylabel="P(final abundance at or below threshold)",
              ylim=(0, 1.02))
    left.legend()
    fig.tight_layout()
    fig.savefig(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", type=Path, default=HERE.parent / "fen_skink.mp")
    parser.add_argument("--replications", type=int, default=200)
    parser.add_argument("--threshold", type=float, default=150.0, help="abundance threshold (default 150)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--table", default="-", help="CSV file for the summary (default: standard output)")
    parser.add_argument("--plot", type=Path, help="picture file for the chart (needs matplotlib)")
    args = parser.parse_args()

    model = vostrel.load(args.model)
    if model["management_kind", 1] != "Harvest":
        sys.exit(f"action 1 of {args.model} is not a harvest")
    model.replications = args.replications
    runs = run_strategies(model, args.seed)
    table = summary(runs, args.threshold)
    table.to_csv(sys.stdout if args.table == "-" else args.table, index=False, float_format="%.4g")
    if args.plot:
        plot(runs, args.plot.expanduser())


if __name__ == "__main__":
    main()
