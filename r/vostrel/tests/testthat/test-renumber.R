# vostrel_renumber(): the populations numbered along space, every value following its
# population; refusals name the reason.

test_that("populations are numbered along space and their values follow them", {
  model <- vostrel_load(example_copy("metapopulation_dispersal.mp"))
  k_before <- vapply(1:4, function(p) vostrel_get(model, "carrying_capacity", p), 0)
  # West alone in the lower-left quadrant first; the curve enters the lower-right quadrant,
  # where the others lie, at its top right.
  order <- vostrel_renumber(model)
  expect_equal(order, c(4, 2, 1, 3))
  expect_equal(vapply(1:4, function(p) vostrel_get(model, "carrying_capacity", p), 0), k_before[order])
  expect_equal(vostrel_renumber(model, "spatial"), 1:4)
})

test_that("an unknown order and a dispersal file are refused with the reason", {
  model <- vostrel_load(example_copy("metapopulation_dispersal.mp"))
  expect_error(vostrel_renumber(model, "random"), '"random" is not known')
  temporal <- vostrel_load(example_copy("temporal_data.mp"))
  expect_error(vostrel_renumber(temporal), "relative dispersal from the file")
})
