"""vostrel.landscape(): a model made from a habitat map given as a numpy array or a file, checked
against patches found here by a flood fill of our own, the command's own output, and the rules
that no output replaces an input and that messages name the keyword, never a temporary file."""

import json
import math
import shutil
from pathlib import Path

import numpy as np
import pytest
import vostrel

from conftest import EXAMPLES, run_program

# Four patches at a threshold of 0.4 (8 neighbours); the 0.25 at the lower left is no habitat.
# Binary fractions, so that a grid file read as single precision holds the same values.
SUITABILITY = np.array([
    [0.875, 0.75, 0, 0, 0, 0.625],
    [0.875, 0, 0, 0, 0, 0.625],
    [0, 0, 0, 0, 0, 0],
    [0.25, 0, 0.5, 0.5, 0, 0.75],
])
KEYS = dict(threshold=0.4, carrying_capacity={"density": 100}, initial_abundance={"fraction_of_K": 0.4})
# The populations are numbered along space (a Hilbert curve over the patches' centres: the lower
# left first, then up, right and down): populations 1 to 4 are patches 3, 1, 2 and 4.
ORDER = [3, 1, 2, 4]


def flood_patches(grid, threshold, cell, origin):
    """The patches in the order of their first cell, row by row: (cells, total, centre x, centre y),
    the centre the mean of the cells' centres, with rows from the north."""
    rows, cols = grid.shape
    seen = np.zeros(grid.shape, bool)
    patches = []
    for r in range(rows):
        for c in range(cols):
            if seen[r, c] or grid[r, c] < threshold:
                continue
            stack, cells = [(r, c)], []
            seen[r, c] = True
            while stack:
                i, j = stack.pop()
                cells.append((i, j))
                for di in (-1, 0, 1):
                    for dj in (-1, 0, 1):
                        a, b = i + di, j + dj
                        if 0 <= a < rows and 0 <= b < cols and not seen[a, b] and grid[a, b] >= threshold:
                            seen[a, b] = True
                            stack.append((a, b))
            xs = [origin[0] + (j + 0.5) * cell for _, j in cells]
            ys = [origin[1] + (rows - i - 0.5) * cell for i, _ in cells]
            patches.append((len(cells), sum(grid[i, j] for i, j in cells), sum(xs) / len(xs), sum(ys) / len(ys)))
    return patches


def populations(model_file):
    """(name, x, y, initial abundance, K) of each population line of a model file."""
    lines = Path(model_file).read_bytes().decode("cp1252").split("\r\n")
    out = []
    for line in lines:
        if line.startswith("Patch "):
            f = line.split(",")
            out.append((f[0], float(f[1]), float(f[2]), int(f[3]), int(f[6])))
    return out


def write_ascii_grid(path, grid, cell, origin):
    rows, cols = grid.shape
    head = f"ncols {cols}\nnrows {rows}\nxllcorner {origin[0]}\nyllcorner {origin[1]}\ncellsize {cell}\n"
    path.write_text(head + "".join(" ".join(repr(float(v)) for v in row) + "\n" for row in grid))


@pytest.fixture
def folder(tmp_path, monkeypatch):
    """A folder holding the template (the single-population example), and the current folder."""
    shutil.copy(EXAMPLES / "single_population.mp", tmp_path / "template.mp")
    monkeypatch.chdir(tmp_path)
    return tmp_path


@pytest.mark.parametrize("cell,origin", [(10, (1000, 2000)), (2.5, (0, 0)), (100, (-500.5, 300))])
def test_an_array_gives_the_patches_worked_out_by_hand(folder, cell, origin):
    made = vostrel.landscape(template="template.mp", suitability=SUITABILITY, cell_size=cell, origin=origin, **KEYS)
    expected = flood_patches(SUITABILITY, 0.4, cell, origin)
    # The hand count: 0.875 + 0.75 + 0.875, 2 x 0.625, 2 x 0.5, 0.75.
    assert [round(p[1], 9) for p in expected] == [2.5, 1.25, 1.0, 0.75]
    want_k = [round(100 * total) for _, total, _, _ in expected]
    assert want_k == [250, 125, 100, 75]

    pops = populations(folder / "landscape.mp")
    names = [f"Patch {i}" for i in ORDER]
    assert [p[0] for p in pops] == names
    # The model's coordinates lie in the raster's frame: map units from its upper-left corner,
    # y down the rows (the map shows north up).
    top = origin[1] + SUITABILITY.shape[0] * cell
    for (name, x, y, initial, k), i in zip(pops, ORDER):
        cells, total, cx, cy = expected[i - 1]
        assert k == want_k[i - 1], name
        assert initial == round(0.4 * want_k[i - 1]), name
        assert x == pytest.approx(cx - origin[0], rel=1e-6, abs=1e-3), name
        assert y == pytest.approx(top - cy, rel=1e-6, abs=1e-3), name

    assert isinstance(made.model, vostrel.Model)
    assert made.model.populations == names
    assert [made.model["carrying_capacity", p] for p in range(1, 5)] == [want_k[i - 1] for i in ORDER]

    t = made.patches
    assert list(t["id"]) == [1, 2, 3, 4] and t["id"].dtype == np.int64
    assert list(t["cells"]) == [c for c, _, _, _ in expected]
    assert t["total_suitability"] == pytest.approx([tot for _, tot, _, _ in expected])
    assert t["area"] == pytest.approx([c * cell * cell for c, _, _, _ in expected])
    assert t["centre_x"] == pytest.approx([x for _, _, x, _ in expected])
    assert t["centre_y"] == pytest.approx([y for _, _, _, y in expected])
    assert list(t["K"]) == want_k
    assert t["name"] == ["Patch 1", "Patch 2", "Patch 3", "Patch 4"]

    assert made.files == [str(folder / n) for n in
                          ("landscape.mp", "landscape-patches.csv", "landscape.map", "landscape-patches.tif")]
    assert all(Path(f).is_file() for f in made.files)
    assert "patches found: 4 in suitability (an array)" in made.report
    assert "populations: 4, total K 550" in made.report
    assert "vostrel-model-" not in made.report


def test_a_patch_dropped_for_its_k_has_no_population(folder):
    # At a density of 1.5 the patch of 0.75 has a K of 1.125, which rounds below the minimum 2.
    made = vostrel.landscape(template="template.mp", suitability=SUITABILITY, cell_size=1, threshold=0.4,
                             carrying_capacity={"density": 1.5}, minimum_carrying_capacity=2,
                             initial_abundance={"fraction_of_K": 1})
    t = made.patches
    assert list(t["id"]) == [1, 2, 3, 4]
    # Along space: patch 3 at the bottom first, then patch 1 above it and patch 2 to the right.
    assert t["population"][:3].tolist() == [2, 3, 1] and math.isnan(t["population"][3])
    assert math.isnan(t["initial_abundance"][3])
    assert len(made.model.populations) == 3


def test_the_same_map_from_files_gives_the_same_model_bytes(folder):
    """The array, a grid file through a description, the file with keyword keys and the
    command line all write the same model."""
    write_ascii_grid(folder / "s.asc", SUITABILITY, 10, (1000, 2000))
    (folder / "land.json").write_text(json.dumps(dict(template="template.mp", suitability="s.asc", **KEYS)))
    vostrel.landscape(template="template.mp", suitability=SUITABILITY, cell_size=10, origin=(1000, 2000),
                      name="land", out="from_array", **KEYS)
    vostrel.landscape("land.json", out="from_file")
    # The file's threshold replaced by a keyword: no patch below 0.7 then...
    vostrel.landscape("land.json", out="higher", threshold=0.7)
    # ...and back to the file's value; None leaves a key out, the file's too.
    vostrel.landscape(folder / "land.json", out="keyword", threshold=0.4, minimum_cells=None)
    with pytest.raises(ValueError, match=r'land\.json: "threshold" is missing'):
        vostrel.landscape(folder / "land.json", out="none", threshold=None)
    result = run_program("--landscape", "land.json", "--out", "from_program", cwd=folder)
    assert result.returncode == 0, result.stderr

    model = (folder / "from_program" / "land.mp").read_bytes()
    for out in ("from_array", "from_file", "keyword"):
        assert (folder / out / "land.mp").read_bytes() == model, out
        assert (folder / out / "land-patches.csv").read_bytes() == (folder / "from_program" / "land-patches.csv").read_bytes()
    assert [p[0] for p in populations(folder / "higher" / "land.mp")] == ["Patch 1", "Patch 2"]


def test_outputs_go_where_they_are_asked(folder):
    (folder / "sub").mkdir()
    shutil.copy(folder / "template.mp", folder / "sub" / "template.mp")
    write_ascii_grid(folder / "sub" / "s.asc", SUITABILITY, 1, (0, 0))
    (folder / "sub" / "heath.json").write_text(json.dumps(dict(template="template.mp", suitability="s.asc", **KEYS)))
    # A file's paths from its folder, a keyword's from the current folder: the first three
    # columns hold two patches.
    write_ascii_grid(folder / "other.asc", SUITABILITY[:, :3], 1, (0, 0))
    cases = [
        (dict(description="sub/heath.json"), folder / "sub" / "heath.mp", 4),
        (dict(description="sub/heath.json", suitability="other.asc"), folder / "sub" / "heath.mp", 2),
        (dict(description="sub/heath.json", out="new/deeper"), folder / "new" / "deeper" / "heath.mp", 4),
        (dict(template="template.mp", suitability="other.asc", **KEYS), folder / "landscape.mp", 2),
        (dict(template="template.mp", suitability="other.asc", name="mine", **KEYS), folder / "mine.mp", 2),
    ]
    for kwargs, model, count in cases:
        made = vostrel.landscape(**kwargs)
        assert made.files[0] == str(model), kwargs
        assert len(populations(model)) == count, kwargs


DROP = object()  # the key left out

# (keywords over a working call, exception, text its message holds)
REFUSED = [
    (dict(threshold="high"), ValueError, "landscape(): threshold: "),
    (dict(carrying_capacity=DROP), ValueError, 'landscape(): "carrying_capacity" is missing'),
    (dict(minimum_cells=0), ValueError, "landscape(): minimum_cells: "),
    (dict(thresold=0.4), ValueError, 'landscape(): unknown key "thresold"'),
    ({"../a b": np.ones((4, 6))}, ValueError, 'landscape(): unknown key "../a b"'),
    (dict(distance="least_cost"), ValueError, 'landscape(): "resistance" is missing'),
    (dict(cell_size="ten"), TypeError, "landscape(): cell_size must be a number"),
    (dict(cell_size=DROP), ValueError, "landscape(): suitability: an array needs cell_size"),
    (dict(cell_size=-10), ValueError, "landscape(): suitability: an array needs cell_size"),
    (dict(suitability=SUITABILITY[0]), ValueError, "landscape(): suitability: a raster array has 2 dimensions"),
    (dict(suitability=np.array([["a"]])), TypeError, "landscape(): suitability: the array must hold numbers"),
    (dict(crs="EPSG:0"), ValueError, 'landscape(): suitability: the coordinate system "EPSG:0" is unknown'),
    (dict(origin=5), TypeError, "landscape(): origin must be (x, y)"),
    (dict(threshold=2), ValueError, "landscape(): No cell of the raster suitability (an array) has"),
    (dict(minimum_carrying_capacity=1e6), ValueError, "landscape(): no patch has a K of at least 1000000"),
    (dict(distance="least_cost", resistance=np.ones((3, 6))), ValueError, "resistance (an array)"),
    (dict(template="missing.mp"), vostrel.ModelFileError, "missing.mp"),
    (dict(out=3), TypeError, "landscape(): out must be a folder's path"),
    (dict(initial_abundance={"fraction_of_K": object()}), TypeError,
     "landscape(): initial_abundance.fraction_of_K must be"),
]


@pytest.mark.parametrize("change,error,text", REFUSED)
def test_a_refusal_names_the_keyword_never_a_temporary_file(folder, change, error, text):
    kwargs = dict(template="template.mp", suitability=SUITABILITY, cell_size=10, **KEYS)
    kwargs.update(change)
    kwargs = {k: v for k, v in kwargs.items() if v is not DROP}
    with pytest.raises(error) as raised:
        vostrel.landscape(**kwargs)
    assert text in str(raised.value)
    assert str(raised.value).count("landscape()") <= 1
    assert "vostrel-model-" not in str(raised.value)
    assert not (folder / "landscape.mp").exists()


def test_a_call_python_would_refuse_is_refused_in_python_words(folder):
    with pytest.raises(TypeError, match=r"takes 1 positional argument"):
        vostrel.landscape("a.json", "b.json")
    with pytest.raises(TypeError, match=r"multiple values for argument 'description'"):
        vostrel.landscape("a.json", description="b.json")
    with pytest.raises(TypeError, match=r"description must be a description file's path"):
        vostrel.landscape(5)
    with pytest.raises(TypeError, match=r"cell_size places arrays on the map, and no key is an array"):
        vostrel.landscape(template="template.mp", suitability="s.asc", cell_size=10, **KEYS)


def test_no_output_replaces_an_input(folder):
    write_ascii_grid(folder / "s.asc", SUITABILITY, 1, (0, 0))
    write_ascii_grid(folder / "land-patches.tif", SUITABILITY, 1, (0, 0))
    (folder / "land.json").write_text(json.dumps(dict(template="template.mp", suitability="s.asc", **KEYS)))
    write_ascii_grid(folder / "r.map", np.ones(SUITABILITY.shape), 1, (0, 0))
    (folder / "least.json").write_text(json.dumps(dict(template="template.mp", suitability="s.asc", resistance="r.map",
                                                       distance="least_cost", **KEYS)))
    inputs = {p.name: p.read_bytes() for p in folder.iterdir()}
    cases = [
        # The model over the template, by the name of the outputs.
        dict(description="land.json", name="template"),
        dict(template="template.mp", suitability=SUITABILITY, cell_size=1, name="template", **KEYS),
        # The patch raster over the suitability raster.
        dict(template="template.mp", suitability="land-patches.tif", name="land", **KEYS),
        # The model over the resistance raster, however odd a raster that is.
        dict(template="template.mp", suitability="s.asc", name="land", resistance="land.mp",
             distance="least_cost", **KEYS),
        # The map file over the resistance raster the description names.
        dict(description="least.json", name="r"),
    ]
    (folder / "land.mp").write_bytes(inputs["template.mp"])
    inputs["land.mp"] = inputs["template.mp"]
    for kwargs in cases:
        with pytest.raises(vostrel.ModelFileError) as raised:
            vostrel.landscape(**kwargs)
        assert "landscape's output file" in str(raised.value), kwargs
        assert {p.name: p.read_bytes() for p in folder.iterdir()} == inputs, kwargs


def test_the_module_documents_the_call():
    assert "cell_size" in vostrel.landscape.__doc__
    assert "patches" in vostrel.Landscape.__doc__


def test_a_template_with_data_files_writes_its_model_beside_them(example, monkeypatch):
    template = example("temporal_data.mp")
    monkeypatch.chdir(template.parent)
    keys = dict(template=template.name, suitability=SUITABILITY, cell_size=1, **KEYS)
    with pytest.raises(vostrel.ModelFileError) as raised:
        vostrel.landscape(out="elsewhere", **keys)
    assert "would not find these data files beside it: " in str(raised.value)
    assert "ISLAND.KCH" in str(raised.value)
    assert not (template.parent / "elsewhere" / "landscape.mp").exists()
    made = vostrel.landscape(**keys)
    assert made.files[0] == str(template.parent / "landscape.mp")
    assert "ISLAND.KCH" in made.report
