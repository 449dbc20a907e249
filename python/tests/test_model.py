"""Reading, changing and saving models."""

import pytest
import vostrel

from conftest import EXAMPLES

MODELS = sorted(p.name for p in EXAMPLES.glob("*.mp"))


@pytest.mark.parametrize("name", MODELS)
def test_every_example_loads_and_saves_unchanged(example, name):
    path = example(name)
    model = vostrel.load(str(path))
    assert model.ready, model.messages
    assert model.read_code == 0
    out = path.with_name("saved.mp")
    model.save(str(out), results=False)
    assert out.read_bytes() == path.read_bytes()


# (parameter key, new value, a line the saved file must hold, or None)
CHANGES = [
    (("replications",), 123, "123"),
    (("duration",), 37, "37"),
    (("carrying_capacity", 2), 4321, None),
    (("initial_abundance", 1), 77, None),
    (("relative_fecundity", 3), 0.85, None),
    (("relative_survival", 4), 0.95, None),
    (("stage_matrix", 1, 1, 2), 0.375, None),
    (("sd_matrix", 1, 2, 1), 0.0625, None),
    (("dispersal", 1, 2), 0.125, None),
    (("correlation", 3, 1), -0.25, None),
]


@pytest.mark.parametrize("key,value,line", CHANGES)
def test_a_change_is_saved(example, key, value, line):
    path = example("metapopulation_dispersal.mp")
    model = vostrel.load(str(path))
    before = model[key]
    model[key] = value
    assert model[key] == pytest.approx(value)
    out = path.with_name("changed.mp")
    model.save(str(out))
    text = out.read_text(encoding="cp1252")
    if line is not None:
        assert line in text.splitlines()
    assert text != path.read_text(encoding="cp1252")
    again = vostrel.load(str(out))
    assert again[key] == pytest.approx(value)
    assert vostrel.load(str(path))[key] == pytest.approx(before)


def test_correlation_is_symmetric_and_dispersal_is_not(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    model["correlation", 1, 3] = 0.5
    model["dispersal", 1, 3] = 0.2
    assert model["correlation", 3, 1] == 0.5
    assert model.correlation_matrix()[0, 2] == model.correlation_matrix()[2, 0] == 0.5
    assert model.dispersal_matrix()[0, 2] == 0.2
    assert model.dispersal_matrix()[2, 0] != 0.2


def test_management_amounts_by_kind(example):
    model = vostrel.load(str(example("management.mp")))
    kinds = [model["management_kind", a] for a in (1, 2, 3)]
    assert kinds == ["Harvest", "Introduce", "Translocate"]
    model["management_amount", 1] = 0.25  # a proportion
    model["management_amount", 2] = 35  # individuals
    assert (model["management_amount", 1], model["management_amount", 2]) == (0.25, 35)


# (key, bad value, exception, text of the message)
BAD_VALUES = [
    (("replications",), -1, ValueError, "This value must be between 0 and 10000"),
    (("duration",), 0, ValueError, "This value must be between 1 and"),
    (("duration",), 2.5, ValueError, "must be a whole number"),
    (("carrying_capacity", 9), 10, IndexError, "Population 9 does not exist; the model has populations 1 to 4"),
    (("stage_matrix", 2, 1, 1), 1, IndexError, "Stage matrix 2 does not exist"),
    (("stage_matrix", 1, 1, 5), 1, IndexError, "Stage 5 does not exist"),
    (("stage_matrix", 1, 2, 1), -1, ValueError, "Invalid stage matrix 1"),
    (("relative_fecundity", 1), -2, ValueError, "Relative fecundity < 0"),
    (("initial_abundance", 2), -5, ValueError, "Initial abundance"),
    (("relative_survival", 1), "missing.SCH", ValueError, "Cannot find file"),
    (("dispersal", 2, 2), 0.1, ValueError, "You cannot specify dispersal to the same population"),
    (("dispersal", 1, 2), 1.5, ValueError, "Number must be between 0 and 1"),
    (("correlation", 1, 2), -2, ValueError, "Number must be between -1 and 1"),
    (("population_name", 1), "X", ValueError, "cannot be changed"),
    (("no_such_thing",), 1, IndexError, "Unknown parameter \"no_such_thing\""),
    (("carrying_capacity",), 1, IndexError, "carrying_capacity takes 1 index (population), not 0"),
]


@pytest.mark.parametrize("key,value,error,text", BAD_VALUES)
def test_bad_values_raise_with_the_programs_message_and_change_nothing(example, key, value, error, text):
    path = example("metapopulation_dispersal.mp")
    model = vostrel.load(str(path))
    with pytest.raises(error, match=None) as raised:
        model[key] = value
    assert text in str(raised.value)
    assert model.ready
    out = path.with_name("after.mp")
    model.save(str(out), results=False)
    assert out.read_bytes() == path.read_bytes()


def test_management_amount_out_of_range(example):
    model = vostrel.load(str(example("management.mp")))
    with pytest.raises(ValueError, match="This value must be between 0 and 1"):
        model["management_amount", 1] = 1.5
    with pytest.raises(ValueError, match="This value must be between 0 and"):
        model["management_amount", 2] = -3


@pytest.mark.parametrize(
    "content,code,text",
    [
        (None, 2, "Cannot open"),
        (b"this is not a model file\r\n", 3, ""),
    ],
)
def test_unreadable_files_raise_with_the_readers_code(tmp_path, content, code, text):
    path = tmp_path / "bad.mp"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(vostrel.ModelFileError) as raised:
        vostrel.load(str(path))
    assert raised.value.code == code
    assert isinstance(raised.value, OSError)
    assert text in " ".join(raised.value.messages)


def test_saving_where_no_file_can_be_made_raises(example, tmp_path):
    model = vostrel.load(str(example("single_population.mp")))
    with pytest.raises(vostrel.ModelFileError) as raised:
        model.save(str(tmp_path / "no_such_folder" / "x.mp"))
    assert raised.value.code == 2
