#!/usr/bin/env python3
"""Sweep a harvest rate and tabulate the extinction risk against it.

Runs fen_skink.mp (the user guide's tutorial model) once per harvest rate (the proportion of
North Fen's adults that its first action, the collecting, takes every year), all with one seed,
and writes a table of the interval extinction risk, the risk that the total abundance falls to or
below a threshold at least once, with its 95% confidence limits, the mean final abundance and
the mean total harvest. With --plot FILE (and matplotlib installed) it also draws the risk
against the rate into FILE.

    /usr/bin/python3 python/harvest_sweep.py                  (in a copy of the examples)
    /usr/bin/python3 python/harvest_sweep.py --threshold 200 --plot sweep.png
"""

import argparse
import csv
import sys
from pathlib import Path

import numpy as np

import vostrel

HERE = Path(__file__).resolve().parent


def risk_at(curve, threshold):
    """The probability of the risk curve at a threshold, with its confidence limits."""
    x, p, lower, upper = (curve[k] for k in ("threshold", "probability", "lower", "upper"))
    # Below the curve's first threshold no replication fell that low, above its last all did;
    # the band keeps its half-width there.
    if threshold < x[0]:
        return 0.0, 0.0, float(upper[0] - p[0])
    if threshold > x[-1]:
        return 1.0, float(1.0 - (p[-1] - lower[-1])), 1.0
    return tuple(float(np.interp(threshold, x, v)) for v in (p, lower, upper))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--model", default=str(HERE.parent / "fen_skink.mp"))
    parser.add_argument("--action", type=int, default=1, help="the harvest action to vary (default 1)")
    parser.add_argument("--rates", type=float, nargs=3, default=(0.0, 0.3, 0.05), metavar=("FROM", "TO", "STEP"))
    parser.add_argument("--threshold", type=float, default=150.0, help="abundance threshold (default 150)")
    parser.add_argument("--replications", type=int, default=200)
    parser.add_argument("--duration", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--table", default="-", help="CSV file for the table (default: standard output)")
    parser.add_argument("--plot", help="picture file for the chart (needs matplotlib)")
    args = parser.parse_args()

    model = vostrel.load(args.model)
    if model[("management_kind", args.action)] != "Harvest":
        sys.exit(f"action {args.action} of {args.model} is not a harvest")
    model.replications = args.replications
    model.duration = args.duration

    first, last, step = args.rates
    rows = []
    for rate in np.arange(first, last + step / 2, step):
        model["management_amount", args.action] = round(float(rate), 10)
        results = model.run(seed=args.seed)
        risk, lower, upper = risk_at(results["interval_extinction"], args.threshold)
        rows.append(
            {
                "harvest_rate": round(float(rate), 10),
                "extinction_risk": risk,
                "lower_95": lower,
                "upper_95": upper,
                "mean_final_abundance": float(results["trajectory"]["mean"][-1]),
                "mean_total_harvest": results["total_harvest"]["mean"],
            }
        )

    out = sys.stdout if args.table == "-" else open(args.table, "w", newline="")
    writer = csv.DictWriter(out, fieldnames=list(rows[0]))
    writer.writeheader()
    for row in rows:
        writer.writerow({k: f"{v:.4g}" for k, v in row.items()})
    if out is not sys.stdout:
        out.close()

    if not args.plot:
        return
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed: no chart", file=sys.stderr)
        return
    rates = [r["harvest_rate"] for r in rows]
    fig, ax = plt.subplots(figsize=(6, 4))
    ax.fill_between(rates, [r["lower_95"] for r in rows], [r["upper_95"] for r in rows], alpha=0.25,
                    label="95% confidence band")
    ax.plot(rates, [r["extinction_risk"] for r in rows], marker="o", label="interval extinction risk")
    ax.set_xlabel("harvest rate (proportion of adults per time step)")
    ax.set_ylabel(f"P(total abundance falls to {args.threshold:g} or below)")
    ax.set_ylim(0, 1)
    ax.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(args.plot)


if __name__ == "__main__":
    main()
