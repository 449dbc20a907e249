# Where the tests find the example models and the program: the Vostrel source tree and build
# folder named by the environment (the build's test sets them); tests that need them skip
# without them.
source_dir <- function() Sys.getenv("VOSTREL_SOURCE_DIR")
program <- function() {
  exe <- file.path(Sys.getenv("VOSTREL_BUILD_DIR"), "bin", "vostrel")
  if (!nzchar(Sys.getenv("VOSTREL_BUILD_DIR")) || !file.exists(exe)) skip("the vostrel program is not built")
  exe
}
examples_dir <- function() {
  dir <- file.path(source_dir(), "examples")
  if (!nzchar(source_dir()) || !dir.exists(dir)) skip("the example models are not at hand")
  dir
}

# Copies an example model and the data files beside it into a fresh folder; returns its path.
example_copy <- function(name) {
  from <- examples_dir()
  to <- tempfile("vostrel-")
  dir.create(to)
  files <- list.files(from, full.names = TRUE)
  file.copy(files[!dir.exists(files)], to)
  file.path(to, name)
}

run_program <- function(...) {
  out <- suppressWarnings(system2(program(), c(...), stdout = TRUE, stderr = TRUE))
  status <- attr(out, "status")
  expect_true(is.null(status) || status == 0, info = paste(out, collapse = "\n"))
  out
}

# A run whose warnings (test-errors.R checks them) are not what the test is about.
quiet_run <- function(...) suppressWarnings(vostrel_run(...), classes = "vostrel_run_warning")

# The example model with a user library, copied with the built library beside it; its path.
ricker_copy <- function() {
  library <- Sys.getenv("VOSTREL_USER_DD")
  if (!nzchar(library) || !file.exists(library)) skip("the example user library is not built")
  folder <- tempfile("vostrel-dd-")
  dir.create(folder)
  file.copy(file.path(examples_dir(), "user_dd", "ricker.mp"), folder)
  file.copy(library, file.path(folder, "ricker.so"))
  file.path(folder, "ricker.mp")
}

# A study of six samples of K on a copy of the single-population example, in a folder of its own.
small_ensemble_study <- function() {
  dir <- tempfile("ensemble-")
  dir.create(dir)
  file.copy(file.path(examples_dir(), "single_population.mp"), file.path(dir, "model.mp"))
  study <- file.path(dir, "study.json")
  writeLines('{"model": "model.mp", "samples": 6, "replications": 10, "workers": 1, "seed": 3,
    "parameters": [{"name": "K@1", "distribution": "uniform", "min": 200, "max": 600}],
    "measures": ["FinalAbundance"]}', study)
  study
}
