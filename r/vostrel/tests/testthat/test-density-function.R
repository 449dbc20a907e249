ricker_model <- function() {
  model <- vostrel_load(ricker_copy(), allow_library = TRUE)
  vostrel_set(model, "replications", value = 20)
  model
}

test_that("the Ricker rule in R gives the library's numbers", {
  model <- ricker_model()
  source(file.path(examples_dir(), "r", "ricker_density.R"), local = TRUE)
  in_r <- vostrel_copy(model)
  vostrel_set_density_dependence(in_r, 1, ricker(1, 0))
  vostrel_set_density_dependence(in_r, 2, ricker(2.5, 0.5))
  ours <- quiet_run(in_r, seed = 11)
  theirs <- quiet_run(model, seed = 11)
  for (kind in c("trajectory", "terminal_extinction", "final_stages")) expect_identical(ours[[kind]], theirs[[kind]])
  # A function that leaves the matrix alone is not the Ricker rule: the numbers must move.
  alone <- vostrel_copy(model)
  vostrel_set_density_dependence(alone, 1, function(call) NULL)
  expect_false(identical(quiet_run(alone, seed = 11)$trajectory, theirs$trajectory))
})

test_that("the function gets what a library gets, and its error ends the run", {
  model <- ricker_model()
  seen <- list()
  vostrel_set_density_dependence(model, 2, function(call) {
    seen[[length(seen) + 1]] <<- call
    call$matrix * 0.5
  })
  quiet_run(model, seed = 3)
  expect_length(seen, 1 + 20 * 50)  # the consistency check, then every step
  first <- seen[[2]]
  expect_equal(c(first$replication, first$time_step, first$population, first$stages), c(1, 1, 2, 3))
  expect_equal(first$carrying_capacity, 250)
  expect_equal(first$total_abundance, sum(first$stage_abundances))
  expect_equal(first$user_parameters, c(2.5, 0.5))
  expect_equal(first$matrix, vostrel_matrix(model, "stage", 1), ignore_attr = TRUE, tolerance = 1e-6)

  vostrel_set_density_dependence(model, 1, function(call) if (call$replication == 2) stop("no growth here"))
  expect_error(quiet_run(model, seed = 3), "no growth here")
  vostrel_set_density_dependence(model, 1, function(call) matrix(0, 2, 2))
  expect_error(quiet_run(model, seed = 3), "population 1 must return a 3 x 3 matrix")
})

test_that("every argument is the model's value in the library's order", {
  # Stage properties that differ from stage to stage and a constraints row that is not symmetric
  # (its survivals within 1 in every column, so the run keeps it), written into the model file,
  # so that a field read from the wrong stage, another field or the transposed matrix shows.
  path <- ricker_copy()
  text <- rawToChar(readBin(path, "raw", file.size(path)))
  stages <- list(c("Juvenile", "0.5", "FALSE", "FALSE", "0.0"), c("Subadult", "1.5", "TRUE", "TRUE", "0.25"),
                 c("Adult", "2.0", "FALSE", "TRUE", "1.0"))
  for (s in stages) {
    text <- sub(paste0(s[1], "\r\n1.0\r\nFALSE\r\nTRUE\r\n1.0\r\n"), paste0(paste(s, collapse = "\r\n"), "\r\n"),
                text, fixed = TRUE, useBytes = TRUE)
  }
  text <- sub("Constraints Matrix\r\n0.000000 0.000000 0.000000 ", "Constraints Matrix\r\n0.000000 0.250000 0.100000 ",
              text, fixed = TRUE, useBytes = TRUE)
  writeBin(charToRaw(text), path)
  model <- vostrel_load(path, allow_library = TRUE)
  vostrel_set(model, "replications", value = 1)
  seen <- list()
  vostrel_set_density_dependence(model, 2, function(call) {
    seen[[length(seen) + 1]] <<- call
    NULL
  })
  quiet_run(model, seed = 3)
  call <- seen[[2]]  # replication 1, time step 1
  expect_equal(c(call$replication, call$time_step, call$population), c(1, 1, 2))
  # Females only, one female stage, monogamous (one mate each); all vital rates, all stages.
  expect_equal(c(call$sex_structure, call$female_stages, call$mating_system, call$average_mates), c(0, 1, 0, 1))
  expect_equal(c(call$dd_acting, call$dd_basis), c(0, 0))
  expect_identical(call$stage_weights, c(0.5, 1.5, 2.0))
  expect_identical(call$stage_excluded, c(FALSE, TRUE, FALSE))
  expect_identical(call$stage_basis_for_dd, c(FALSE, TRUE, TRUE))
  expect_identical(call$stage_breeding, c(0, 0.25, 1))
  expect_equal(call$constraints, rbind(c(0, 0.25, 0.1), c(1, 1, 1), c(1, 1, 1)))
  expect_identical(call$stage_abundances, c(60L, 24L, 36L))  # Upland's initial abundances
  expect_identical(call$user_parameters, c(2.5, 0.5))
  # The stage matrix as the file writes it: rows are the stages individuals go to.
  expect_equal(call$matrix, rbind(c(0, 0.5, 1.4), c(0.4, 0, 0), c(0, 0.6, 0.8)), tolerance = 1e-6)
})

test_that("arguments are checked and studies refuse a model with a function", {
  model <- ricker_model()
  expect_error(vostrel_set_density_dependence(model, 3, function(call) NULL), class = "vostrel_index_error")
  expect_error(vostrel_set_density_dependence(model, 1, 5), class = "vostrel_type_error")
  expect_error(vostrel_set_density_dependence(model, NA, NULL), class = "vostrel_type_error")
  vostrel_set_density_dependence(model, 1, function(call) NULL)
  expect_error(vostrel_sweep(model, list("K@1" = c(500, 600))), "cannot hold the density dependence function",
               class = "vostrel_value_error")
  vostrel_set_density_dependence(model, 1, NULL)
  expect_equal(quiet_run(model, seed = 1)$replications, 20)
})

test_that("the model refuses changes and runs from its density function, and a matrix that is not finite", {
  model <- ricker_model()
  refused <- character(0)
  vostrel_set_density_dependence(model, 1, function(call) {
    if (length(refused) == 0) {
      attempts <- list(function() vostrel_set(model, "duration", value = 3),
                       function() vostrel_set(model, "replications", value = 2),
                       function() vostrel_run(model, seed = 1))
      for (attempt in attempts) {
        refused <<- c(refused, tryCatch({
          attempt()
          "nothing raised"
        }, vostrel_run_error = function(e) conditionMessage(e)))
      }
    }
    NULL
  })
  duration <- vostrel_get(model, "duration")
  r <- quiet_run(model, seed = 2)
  expect_equal(refused, c("The model cannot be changed while it runs", "The model cannot be changed while it runs",
                          "The model is running; it cannot be run or changed until the run ends"))
  expect_equal(c(r$replications, r$duration), c(20, duration))
  expect_false(r$interrupted)

  vostrel_set_density_dependence(model, 2, function(call) {
    m <- call$matrix
    m[3, 2] <- NaN
    m
  })
  expect_error(quiet_run(model, seed = 2),
               "population 2 must leave finite numbers, but left NaN at row 3, column 2 of the matrix",
               class = "vostrel_value_error")
})
