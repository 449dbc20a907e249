#!/bin/sh
# What a Python user does with the package: builds the sdist and the wheel with Debian's
# python3-build (no download), installs the wheel into a fresh virtual environment that lends
# Debian's numpy, and runs an example model with it, away from the source tree.
#   python/package_test.sh [SOURCE_DIR]
# VOSTREL_BUILD_JOBS sets how many files compile at once.
set -eu
source_dir=$(realpath "${1:-$(dirname "$0")/..}")
python=${PYTHON:-/usr/bin/python3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$python" -m build --no-isolation --outdir "$scratch/dist" "$source_dir"
ls "$scratch"/dist/vostrel-*.tar.gz >/dev/null
"$python" -m venv --system-site-packages "$scratch/venv"
"$scratch/venv/bin/pip" install --no-index --no-build-isolation "$scratch"/dist/vostrel-*.whl
cp "$source_dir/examples/single_population.mp" "$scratch/"
cd "$scratch"
mkdir home
HOME="$scratch/home" "$scratch/venv/bin/python" - "$source_dir" <<'PY'
import re
import sys
from pathlib import Path

import vostrel

assert Path(vostrel.__file__).is_relative_to(Path(sys.prefix)), vostrel.__file__
cmake = (Path(sys.argv[1]) / "CMakeLists.txt").read_text()
assert vostrel.__version__ == re.search(r"project\(Vostrel VERSION ([\d.]+)", cmake).group(1)
model = vostrel.load("single_population.mp")
model.replications = 100
results = model.run(seed=7)
mean = results["trajectory"]["mean"]
assert len(mean) > 1 and (mean >= 0).all()
assert (model.run(seed=7)["trajectory"]["mean"] == mean).all()
# The landscape call where the wheel was built with GDAL, else its refusal saying why.
import shutil
import numpy as np
try:
    made = vostrel.landscape(template="single_population.mp", suitability=np.array([[0.9, 0.9], [0, 0.5]]),
                             cell_size=10, threshold=0.4, carrying_capacity={"density": 100},
                             initial_abundance={"fraction_of_K": 0.5})
    assert shutil.which("gdal-config"), "a landscape without GDAL"
    assert made.patches["K"].tolist() == [230], made.patches
except vostrel.RunError as e:
    assert not shutil.which("gdal-config") and "built without GDAL" in str(e), e
print(f"vostrel {vostrel.__version__} from the wheel in a virtual environment: example run of "
      f"{model.replications} replications")
PY
