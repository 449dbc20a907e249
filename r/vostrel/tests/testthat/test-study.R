# A column of empty cells (a measure no run gave) is read as logical NA; the package gives numbers.
read_tool_csv <- function(file) {
  table <- read.csv(file, check.names = FALSE, stringsAsFactors = FALSE)
  table[] <- lapply(table, function(column) if (is.logical(column)) as.numeric(column) else column)
  table
}

test_that("a sweep gives the table the --sweep tool writes", {
  path <- example_copy("single_population.mp")
  out <- file.path(dirname(path), "tool.csv")
  run_program("--sweep", path, "K@1=100:400:3", "N0=50:80:2", "--out", out, "-RAN=7")
  sweep <- vostrel_sweep(path, list("K@1" = "100:400:3", N0 = "50:80:2"), seed = 7, workers = 2)
  tool <- read_tool_csv(out)
  expect_s3_class(sweep, "data.frame")
  expect_identical(names(sweep), names(tool))
  expect_equal(nrow(sweep), 6)
  expect_equal(sweep, tool, tolerance = 1e-8, ignore_attr = TRUE)
  expect_equal(sweep[["K@1"]], c(100, 100, 250, 250, 400, 400))
})

test_that("a sensitivity study gives the table the --sensitivity tool writes", {
  path <- example_copy("single_population.mp")
  out <- file.path(dirname(path), "tool.csv")
  run_program("--sensitivity", path, "K", "RelSur", "--change", "20%", "--out", out, "-RAN=3")
  study <- vostrel_sensitivity(path, c("K", "RelSur"), change = 0.2, seed = 3, workers = 1)
  expect_equal(study, read_tool_csv(out), tolerance = 1e-8, ignore_attr = TRUE)
  expect_setequal(study$Parameter, c("model as saved", "K@all", "RelSur@all"))
})

test_that("a parameter the model does not use is named in a warning", {
  path <- example_copy("management.mp")
  model <- vostrel_load(path)
  vostrel_set(model, "replications", value = 10)
  vostrel_save(model, path, results = FALSE)
  # Harvest 4 is not active.
  expect_warning(study <- vostrel_sensitivity(path, "Harvest@4", seed = 3, workers = 1),
                 "Harvest@4 is not used by the model (its management action is not active)", fixed = TRUE)
  expect_equal(study$Parameter, c("model as saved", "Harvest@4"))
})

test_that("bad parameters are value errors with the program's message", {
  path <- example_copy("single_population.mp")
  tool <- suppressWarnings(system2(program(), c("--sweep", path, "K@1=-5:200:2"), stdout = TRUE, stderr = TRUE))
  expect_equal(attr(tool, "status"), 2)
  err <- tryCatch(vostrel_sweep(path, list("K@1" = "-5:200:2")), vostrel_value_error = function(e) e)
  expect_s3_class(err, "vostrel_value_error")
  expect_true(any(grepl(conditionMessage(err), tool, fixed = TRUE)))
  cases <- list(
    list(function() vostrel_sweep(path, list("K@9" = c(100, 200))), "no population 9"),
    list(function() vostrel_sweep(path, list("Kx" = c(1, 2))), "Kx"),
    list(function() vostrel_sweep(path, list("K@1" = "100:200:2.5")), "COUNT"),
    list(function() vostrel_sweep(path, list("K@1" = "100,200")), "is not a range"),
    list(function() vostrel_sensitivity(path, "RelFec@7"), "no population 7"),
    list(function() vostrel_sensitivity(path, change = 1.5), "change")
  )
  for (case in cases) expect_error(case[[1]](), case[[2]], class = "vostrel_value_error")
  expect_error(vostrel_sweep(file.path(dirname(path), "missing.mp"), list(K = c(1, 2))),
               class = "vostrel_read_error")
  expect_error(vostrel_sweep(path, list(c(1, 2))), "named list")
})

test_that("three values are three scenarios, and grid values carry no binary noise", {
  path <- example_copy("single_population.mp")
  model <- vostrel_load(path)
  vostrel_set(model, "replications", value = 20)
  vostrel_save(model, path, results = FALSE)
  sweep <- vostrel_sweep(path, list("K@1" = seq(100, 300, length.out = 3)), seed = 2, workers = 1)
  expect_identical(sweep[["K@1"]], c(100, 200, 300))
  grid <- vostrel_sweep(path, list(RelSur = "0.1:0.5:5"), seed = 2, workers = 1)
  expect_identical(grid[["RelSur@all"]], c(0.1, 0.2, 0.3, 0.4, 0.5))
})

test_that("an ensemble study returns its tables as data frames", {
  study <- small_ensemble_study()
  r <- vostrel_ensemble(study)
  expect_true(dir.exists(r$folder))
  expect_equal(nrow(r$samples), 6)
  expect_true(is.integer(r$measures$Sample))
  expect_equal(r$measures$Status, rep("ok", 6))
  expect_equal(r$sensitivity$Parameter, "K@1")
  # the same files again: the study is finished, nothing runs
  expect_equal(vostrel_ensemble(study)$measures, r$measures)
  writeLines('{"model": "model.mp", "samples": 6, "parameters": []}', study)
  expect_error(vostrel_ensemble(study), "a list of parameters is needed", class = "vostrel_value_error")
})

test_that("a progress function stops an ensemble study after a sample, and the study resumes", {
  study <- small_ensemble_study()
  lines <- character(0)
  expect_error(vostrel_ensemble(study, progress = function(line) {
    lines <<- c(lines, line)
    length(lines) < 2
  }), "The study was stopped", class = "vostrel_run_error")
  expect_equal(length(lines), 2)
  expect_match(lines[1], "^Sample 1 of 6 done")
  measured <- read.csv(file.path(dirname(study), "study-Ensemble", "measures.csv"))
  expect_equal(measured$Sample, c(1, 2))
  r <- vostrel_ensemble(study)
  expect_equal(r$measures$Sample, 1:6)
  expect_equal(r$measures$Status, rep("ok", 6))
})
