test_that("every example loads and saves unchanged", {
  for (name in list.files(examples_dir(), pattern = "\\.mp$")) {
    path <- example_copy(name)
    model <- vostrel_load(path)
    out <- file.path(dirname(path), "saved.mp")
    vostrel_save(model, out, results = FALSE)
    expect_identical(readBin(out, "raw", 1e6), readBin(path, "raw", 1e6), info = name)
  }
})

test_that("a change is saved with the names and indices of the Python module", {
  changes <- list(
    list("replications", integer(0), 123),
    list("carrying_capacity", 2, 4321),
    list("relative_fecundity", 3, 0.85),
    list("stage_matrix", c(1, 1, 2), 0.375),
    list("dispersal", c(1, 2), 0.125),
    list("correlation", c(3, 1), -0.25)
  )
  for (change in changes) {
    path <- example_copy("metapopulation_dispersal.mp")
    model <- vostrel_load(path)
    do.call(vostrel_set, c(list(model, change[[1]]), as.list(change[[2]]), list(value = change[[3]])))
    out <- file.path(dirname(path), "changed.mp")
    vostrel_save(model, out)
    again <- vostrel_load(out)
    expect_equal(do.call(vostrel_get, c(list(again, change[[1]]), as.list(change[[2]]))), change[[3]],
                 info = change[[1]])
  }
})

test_that("errors are conditions with the program's messages, and the model keeps its values", {
  bad <- list(
    list("replications", integer(0), -1, "vostrel_value_error", "This value must be between 0 and 10000"),
    list("carrying_capacity", 9, 10, "vostrel_index_error", "Population 9 does not exist"),
    list("relative_fecundity", 1, -2, "vostrel_value_error", "Relative fecundity < 0"),
    list("dispersal", c(2, 2), 0.1, "vostrel_value_error", "You cannot specify dispersal to the same population"),
    list("no_such_thing", integer(0), 1, "vostrel_index_error", "Unknown parameter")
  )
  path <- example_copy("metapopulation_dispersal.mp")
  model <- vostrel_load(path)
  for (case in bad) {
    err <- tryCatch(
      do.call(vostrel_set, c(list(model, case[[1]]), as.list(case[[2]]), list(value = case[[3]]))),
      vostrel_error = function(e) e
    )
    expect_s3_class(err, case[[4]])
    expect_match(conditionMessage(err), case[[5]], fixed = TRUE)
  }
  out <- file.path(dirname(path), "after.mp")
  vostrel_save(model, out, results = FALSE)
  expect_identical(readBin(out, "raw", 1e6), readBin(path, "raw", 1e6))

  err <- tryCatch(vostrel_load(file.path(tempdir(), "missing.mp")), vostrel_error = function(e) e)
  expect_s3_class(err, "vostrel_read_error")
  expect_equal(err$code, 2)
  expect_match(err$messages, "Cannot open")
})

test_that("print and summary describe the model", {
  model <- vostrel_load(file.path(examples_dir(), "metapopulation_dispersal.mp"))
  expect_output(print(model), "4 population\\(s\\), 2 stage\\(s\\), 500 replications of 100 time steps")
  s <- summary(model)
  expect_equal(s$table$name, c("North", "East", "South", "West"))
  expect_output(print(s), "Replications: 500")
})
