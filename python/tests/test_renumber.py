"""model.renumber(): the populations numbered along space, everything that refers to a
population following it; what cannot be renumbered is refused with the reason."""

import pytest
import vostrel


def test_renumbers_along_space_and_every_value_follows(example):
    model = vostrel.load(str(example("metapopulation_dispersal.mp")))
    before = {name: (model["carrying_capacity", p], model["initial_abundance", p])
              for p, name in enumerate(model.populations, start=1)}
    rates = model.dispersal_matrix(rows="target")
    model["replications"] = 20
    model.run(seed=1)
    # West alone in the lower-left quadrant of their box comes first; the curve enters the
    # lower-right quadrant, where the other three lie, at its top right.
    assert model.renumber("spatial") == [4, 2, 1, 3]
    assert model.populations == ["West", "East", "North", "South"]
    for p, name in enumerate(model.populations, start=1):
        assert (model["carrying_capacity", p], model["initial_abundance", p]) == before[name]
    order = [4, 2, 1, 3]
    after = model.dispersal_matrix(rows="target")
    for a in range(1, 5):
        for b in range(1, 5):
            assert after[a - 1][b - 1] == rates[order[a - 1] - 1][order[b - 1] - 1]
    # The results described the old numbering: they are dropped.
    with pytest.raises(vostrel.RunError):
        model.results()
    # Already along space: nothing moves.
    assert model.renumber() == [1, 2, 3, 4]


def test_refuses_an_unknown_order_and_a_dispersal_file(example):
    with pytest.raises(ValueError, match='"random" is not known'):
        vostrel.load(str(example("metapopulation_dispersal.mp"))).renumber("random")
    model = vostrel.load(str(example("temporal_data.mp")))
    names = model.populations
    with pytest.raises(ValueError, match="relative dispersal from the file"):
        model.renumber()
    assert model.populations == names
