"""Executes a notebook as a reader would (jupyter nbconvert --execute) and, when asked, saves its
pictures: every figure and chart the cells show, in order, as PNG.

    python3 python/run_notebook.py NOTEBOOK.ipynb OUT_FOLDER [--pictures FOLDER]

The executed notebook goes into OUT_FOLDER (the notebook in the repository keeps no outputs).
Exits with 77 (a test skipped) when jupyter's nbconvert or the Python kernel is not installed.
"""

import base64
import importlib.util
import subprocess
import sys
from pathlib import Path

SKIPPED = 77


def missing():
    return [name for name in ("nbconvert", "ipykernel", "matplotlib") if importlib.util.find_spec(name) is None]


def pictures(executed, folder):
    """Writes each PNG or SVG output of the executed notebook (an SVG chart rendered with
    cairosvg) as NAME.png, NAME the cell's metadata "picture" (NAME-2.png, ... for its further
    pictures), else cellN.png; returns the files."""
    import nbformat
    folder.mkdir(parents=True, exist_ok=True)  # files of other names in it stay as they are
    written = []
    notebook = nbformat.read(executed, as_version=4)
    for cell_number, cell in enumerate(notebook.cells, start=1):
        stem = cell.get("metadata", {}).get("picture", f"cell{cell_number}")
        shown = 0
        for output in cell.get("outputs", []):
            data = output.get("data", {})
            name = folder / (f"{stem}.png" if shown == 0 else f"{stem}-{shown + 1}.png")
            if "image/png" in data:
                name.write_bytes(base64.b64decode(data["image/png"]))
            elif "image/svg+xml" in data:
                import cairosvg
                cairosvg.svg2png(bytestring=data["image/svg+xml"].encode("utf-8"), write_to=str(name))
            else:
                continue
            shown += 1
            written.append(name)
    return written


def main(arguments):
    if len(arguments) not in (2, 4) or (len(arguments) == 4 and arguments[2] != "--pictures"):
        sys.exit(__doc__)
    notebook, out = Path(arguments[0]).resolve(), Path(arguments[1]).resolve()
    if missing():
        print(f"skipped: running {notebook.name} needs {', '.join(missing())} "
              "(Debian: apt install jupyter-nbconvert python3-ipykernel python3-matplotlib)")
        return SKIPPED
    out.mkdir(parents=True, exist_ok=True)
    done = subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
                           "--ExecutePreprocessor.timeout=300", "--output-dir", str(out), "--output", notebook.name,
                           str(notebook)], check=False)
    if done.returncode != 0:
        return done.returncode
    if len(arguments) == 4:
        for name in pictures(out / notebook.name, Path(arguments[3]).resolve()):
            print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
