#!/usr/bin/env python3
"""Writes a landscape of many populations for the guide's pictures of a large model.

    make_landscape.py TUTORIAL_MODEL POPULATIONS OUT

The tutorial's model (examples/fen_skink.mp) with its two fens replaced by POPULATIONS patches on
a square grid 10 units apart, named "Patch 1" onwards, each with North Fen's settings and stage
abundances; dispersal and correlation from distance functions (0.02 exp(-d/15) up to 50, and
0.8 exp(-d/20)).
"""
import sys


def main(source, count, out):
    with open(source, encoding="latin-1") as f:
        lines = f.read().split("\n")
    first = next(k for k, line in enumerate(lines) if line.startswith("North Fen,"))
    fields = lines[first].split(",")
    side = 1
    while side * side < count:
        side += 1
    patches = []
    for m in range(count):
        fields[0:3] = ["Patch %d" % (m + 1), "%.3f" % (10 * (m % side)), "%.3f" % (10 * (m // side))]
        patches.append(",".join(fields))
    # Each population's stage abundances: North Fen's row, once per patch.
    rows = next(k for k, line in enumerate(lines) if line.strip() == "150 70 80")
    lines[rows:rows + 2] = [lines[rows]] * count
    matrices = lines.index("1 type(s) of stage matrix")
    lines[first:matrices] = patches + ["Migration", "TRUE", "0.020,15.00000,1.00000,50.00000",
                                       "Correlation", "TRUE", "0.800,20.00000,1.00000"]
    with open(out, "w", encoding="latin-1", newline="") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3])
