test_that("eigen results equal the --eigen report", {
  path <- file.path(examples_dir(), "metapopulation_dispersal.mp")
  report <- run_program(path, "--eigen", "--pop", "2", "--csv")
  at <- grep("^Growth rate", report)
  lambda <- as.numeric(strsplit(report[at], ",")[[1]][2])
  table_at <- grep("^Stage,", report)
  rows <- read.csv(text = report[table_at:(table_at + 2)], check.names = FALSE)
  e <- vostrel_eigen(vostrel_load(path), 2)
  # The report rounds to its decimals.
  near <- function(a, b, within) expect_lte(max(abs(unname(a) - unname(b))), within)
  near(e$lambda, lambda, 5e-5)
  near(e$stable_distribution, rows[["Stable distr."]], 5e-4)
  near(e$reproductive_values, rows[["Reprod. Value"]], 5e-4)
  elasticities <- read.csv(text = report[(grep("^Elasticities", report) + 1):(grep("^Elasticities", report) + 3)],
                           row.names = 1)
  near(e$elasticities, as.matrix(elasticities), 5e-5)
})

test_that("the stochastic growth rate equals the tool's", {
  path <- file.path(examples_dir(), "single_population.mp")
  report <- read.csv(text = run_program(path, "--stochastic-growth", "--steps", "2000", "--seed", "3", "--csv"))
  g <- vostrel_stochastic_growth(vostrel_load(path), 1, steps = 2000, seed = 3)
  expect_equal(g$log_lambda_s, report$LogLambdaS, tolerance = 1e-8)
  expect_equal(c(g$low, g$high), c(report$Low95, report$High95), tolerance = 1e-8)
  expect_equal(g$log_lambda_s_approximation, report$LogLambdaSApprox, tolerance = 1e-8)
})

test_that("bad populations are index errors", {
  model <- vostrel_load(file.path(examples_dir(), "single_population.mp"))
  expect_error(vostrel_eigen(model, 4), "Population 4 does not exist", class = "vostrel_index_error")
  expect_error(vostrel_stochastic_growth(model, 0), class = "vostrel_index_error")
})
