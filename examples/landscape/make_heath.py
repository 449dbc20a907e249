#!/usr/bin/python3
"""Makes the heath example's rasters: habitat suitability today and in 2080, and the
resistance of the land to a moving lizard, 400 x 300 cells of 25 m (ETRS89 / UTM 33N).

The landscape is invented but shaped like a real one: heath remnants of several sizes on
sandy ground, cut by a road and a stream, between farmland, pine plantations and a village.
The future map loses heath in the warmer, drier south and where pines spread from the
plantations. The outputs are written with gdal_translate (gdal-bin); the seed is fixed, so
the files are made the same every time.

    python3 make_heath.py [FOLDER]
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

COLUMNS, ROWS, CELL = 400, 300, 25.0
WEST, SOUTH = 412000.0, 5818000.0
CRS = "EPSG:25833"
rng = np.random.default_rng(20261214)

y, x = np.mgrid[0:ROWS, 0:COLUMNS].astype(float)  # row 0 is the northern edge


def smooth_noise(scale):
    """Noise smoothed over `scale` cells, 0 to 1."""
    noise = rng.standard_normal((ROWS, COLUMNS))
    fy = np.fft.fftfreq(ROWS)[:, None]
    fx = np.fft.fftfreq(COLUMNS)[None, :]
    field = np.real(np.fft.ifft2(np.fft.fft2(noise) * np.exp(-((fx**2 + fy**2) * (scale * np.pi) ** 2))))
    return (field - field.min()) / (field.max() - field.min())


# Sandy ground where heath grows: blobs of several sizes.
sand = np.zeros((ROWS, COLUMNS))
for _ in range(26):
    cx, cy = rng.uniform(15, COLUMNS - 15), rng.uniform(15, ROWS - 15)
    radius = rng.choice([4, 6, 9, 14, 22], p=[0.3, 0.25, 0.2, 0.15, 0.1])
    stretch = rng.uniform(0.6, 1.6)
    d2 = ((x - cx) / (radius * stretch)) ** 2 + ((y - cy) / radius) ** 2
    sand = np.maximum(sand, np.exp(-d2))
# Ragged edges and patchy quality inside: noise at two scales.
suitability = np.clip(sand**0.7 * (0.2 + 0.55 * smooth_noise(6) + 0.5 * smooth_noise(2)), 0, 1)

# A road from west to east and a stream from north to south: no heath on them.
road = np.abs(y - (140 + 25 * np.sin(x / 60))) < 1.0
stream = np.abs(x - (250 + 18 * np.sin(y / 35))) < 1.5
suitability[road | stream] = 0.0

# Land cover between the heath.
plantation = (smooth_noise(14) > 0.68) & (suitability < 0.3)
village = ((x - 90) ** 2 + (y - 250) ** 2) < 18**2
suitability[village] = 0.0

resistance = np.where(suitability >= 0.5, 1.0, 4.0)  # heath 1, farmland 4
resistance[plantation] = 12.0
resistance[village] = 60.0
resistance[stream] = 40.0
resistance[road] = 80.0

# 2080: drier in the south (a tenth to a third less), pines spreading beside the plantations.
drying = 1.0 - 0.33 * (y / ROWS) ** 1.5
near_pines = smooth_noise(4) * (smooth_noise(14) > 0.6)
future = np.clip(suitability * drying - 0.35 * near_pines, 0, 1)
future[road | stream | village] = 0.0


def write(values, name, folder, kind):
    """Writes `values` as a compressed GeoTIFF through an ESRI ASCII grid."""
    with tempfile.TemporaryDirectory() as work:
        grid = os.path.join(work, name + ".asc")
        with open(grid, "w") as out:
            out.write(f"ncols {COLUMNS}\nnrows {ROWS}\nxllcorner {WEST}\nyllcorner {SOUTH}\n"
                      f"cellsize {CELL}\nNODATA_value -9999\n")
            np.savetxt(out, values, fmt="%.3f" if kind == "Float32" else "%.0f")
        subprocess.run(["gdal_translate", "-q", "-ot", kind, "-a_srs", CRS, "-co", "COMPRESS=DEFLATE",
                        "-co", "PREDICTOR=" + ("3" if kind == "Float32" else "2"),
                        grid, os.path.join(folder, name + ".tif")], check=True)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write(suitability, "heath_suitability", folder, "Float32")
    write(future, "heath_suitability_2080", folder, "Float32")
    write(resistance, "heath_resistance", folder, "Float32")
