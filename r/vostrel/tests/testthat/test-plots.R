# Plots draw on a null device: what is checked is the data they return and the messages they give.
null_device <- function(env = parent.frame()) {
  grDevices::pdf(NULL)
  withr::defer(grDevices::dev.off(), envir = env)
}

small_run <- function(name = "single_population.mp", replications = 30, seed = 4) {
  model <- vostrel_load(file.path(examples_dir(), name))
  vostrel_set(model, "replications", value = replications)
  quiet_run(model, seed = seed)
}

# Pretends that an R package is not installed, for the length of the calling test.
without_package <- function(package, env = parent.frame()) {
  has <- get(".has", envir = asNamespace("vostrel"))
  utils::assignInNamespace(".has", function(p) if (p == package) FALSE else has(p), "vostrel")
  withr::defer(utils::assignInNamespace(".has", has, "vostrel"), envir = env)
}

test_that("a chart is the SVG document the chart tool writes for the same model and kind", {
  path <- example_copy("fen_skink.mp")
  run_program(path, "-RUN=YES", "-RAN=11", "-REP=60", paste0("-DAT=", dirname(path)))
  model <- vostrel_load(path)
  cases <- list(
    list(kind = "Trajectory", args = character(0)),
    list(kind = "IntervalExtinctionRisk", args = character(0)),
    list(kind = "AverageStageAbundances", args = c("--stage", "2"), stage = 2),
    list(kind = "StableDistribution", args = c("--index", "2"), index = 2),
    list(kind = "VitalRates", args = c("--stage", "3"), stage = 3),
    list(kind = "DensityDependenceInVitalRates", args = c("--element", "3,2"), element = c(3, 2))
  )
  for (case in cases) {
    out <- file.path(dirname(path), paste0(case$kind, ".svg"))
    run_program("--chart", case$kind, path, case$args, "--out", out)
    tool <- readChar(out, file.size(out), useBytes = TRUE)
    chart <- vostrel_chart(model, case$kind, index = case$index, stage = case$stage, element = case$element)
    expect_s3_class(chart, "vostrel_chart")
    expect_identical(chart$svg, tool, info = case$kind)
    saved <- file.path(dirname(path), paste0("saved-", case$kind, ".svg"))
    vostrel_save(chart, saved)
    expect_identical(readChar(saved, file.size(saved), useBytes = TRUE), tool, info = case$kind)
  }
  # Results know their model: the chart of a run is the chart of the model that ran it.
  results <- vostrel_results(model)
  expect_identical(vostrel_chart(results, "Trajectory")$svg, vostrel_chart(model, "Trajectory")$svg)
})

test_that("a chart refuses what the tool refuses, and says what it is when printed in a script", {
  model <- vostrel_load(file.path(examples_dir(), "single_population.mp"))
  expect_error(vostrel_chart(model, "NoSuchKind"), "NoSuchKind", class = "vostrel_value_error")
  expect_error(vostrel_chart(model, "Trajectory"), class = "vostrel_error")
  expect_error(vostrel_chart(model, "StableDistribution", element = 1), "element", class = "vostrel_type_error")
  kinds <- vostrel_chart_kinds()
  expect_true(all(c("Trajectory", "StableDistribution") %in% kinds$kind))
  expect_identical(kinds$needs_results[match(c("Trajectory", "StableDistribution"), kinds$kind)], c(TRUE, FALSE))
  chart <- vostrel_chart(model, "StableDistribution")
  expect_output(print(chart), "StableDistribution.*SVG document of [0-9]+ bytes")
  expect_error(vostrel_save(chart, file.path(tempdir(), "chart.pdf")), ".svg or .png", class = "vostrel_value_error")
  # knitr gets the SVG inline, without its XML declaration and scaled to the page
  skip_if_not_installed("knitr")
  inline <- knitr::knit_print(chart)
  expect_match(inline, "<svg[^>]*style=\"width: 100%; height: auto\"")
  expect_false(grepl("<?xml", inline, fixed = TRUE))
})

test_that("a chart saves as PNG with rsvg, and without it says what to install", {
  model <- vostrel_load(file.path(examples_dir(), "single_population.mp"))
  chart <- vostrel_chart(model, "StableDistribution")
  png <- file.path(withr::local_tempdir(), "chart.png")
  if (requireNamespace("rsvg", quietly = TRUE)) {
    vostrel_save(chart, png, width = 400)
    bytes <- readBin(png, "raw", 24)
    expect_identical(bytes[1:8], as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)))
    width <- sum(as.integer(bytes[17:20]) * 256^(3:0))  # the IHDR chunk's width
    expect_equal(width, 400)
  }
  without_package("rsvg")
  expect_error(vostrel_save(chart, file.path(dirname(png), "again.png")), "install.packages(\"rsvg\")",
               fixed = TRUE, class = "vostrel_missing_error")
  expect_false(file.exists(file.path(dirname(png), "again.png")))
})

test_that("every plot returns the table it drew, and overlaid runs stack theirs by label", {
  null_device()
  r <- small_run()
  kinds <- c("trajectory", "occupancy", "harvest", "population_trajectories", "interval_extinction",
             "terminal_extinction", "interval_explosion", "terminal_explosion", "interval_decline", "terminal_decline",
             "quasi_extinction_time", "final_stages", "local_occupancy", "local_extinction_duration")
  for (kind in kinds) {
    drawn <- plot(r, kind = kind)
    expect_identical(drawn$run, rep("run", nrow(r[[kind]])), info = kind)
    expect_equal(drawn[names(drawn) != "run"], r[[kind]], ignore_attr = TRUE, info = kind)
  }
  other <- small_run(seed = 5)
  for (kind in c("trajectory", "interval_extinction", "final_stages")) {
    drawn <- vostrel_plot(list(r, other), kind, labels = c("first", "second"))
    for (part in list(list("first", r), list("second", other))) {
      rows <- drawn[drawn$run == part[[1]], names(drawn) != "run"]
      expect_equal(rows, part[[2]][[kind]], ignore_attr = TRUE, info = paste(kind, part[[1]]))
    }
  }
})

test_that("plots refuse what they cannot draw, naming it", {
  null_device()
  r <- small_run()
  cases <- list(
    list(function() plot(r, kind = "abundance"), "no plot of kind \"abundance\"; the kinds are trajectory", "value"),
    list(function() vostrel_plot(list(r, r), labels = "one"), "labels must be 2 character strings", "value"),
    list(function() vostrel_plot(list(r, 3)), "results must come from vostrel_run()", "type"),
    list(function() plot(vostrel_analyse(matrix(c(0, 0.5, 2, 0.8), 2)), kind = "ltre"), "should be one of", NULL)
  )
  for (case in cases) {
    if (is.null(case[[3]])) expect_error(case[[1]](), case[[2]])
    else expect_error(case[[1]](), case[[2]], fixed = TRUE, class = paste0("vostrel_", case[[3]], "_error"))
  }
})

# A hand-made study: three samples' interval risk curves at two thresholds, and their PRCCs.
hand_ensemble <- function() {
  measures <- data.frame(Sample = 1:4, Status = c("ok", "ok", "ok", "failed"), check.names = FALSE)
  measures[["IntervalRisk 0"]] <- c(0, 0.1, 0.2, NA)
  measures[["IntervalRisk 50.5"]] <- c(0.4, 0.8, 0.9, NA)
  structure(list(folder = tempdir(), measures = measures,
                 sensitivity = data.frame(Measure = c("A", "A", "B"), Parameter = c("K", "R", "K"),
                                          SRC = c(0.5, -0.2, 0.1), PRCC = c(0.6, -0.3, 0.2))),
            class = "vostrel_ensemble")
}

test_that("without the study's risk curve, the band is the mean and the central 95% of the samples that ran", {
  null_device()
  band <- plot(hand_ensemble(), kind = "risk")
  expect_equal(band$threshold, c(0, 50.5))
  expect_equal(band$mean, c(0.1, 0.7))
  # type-7 quantiles of three values by hand: 2.5% lies a twentieth of the way from the first to
  # the second, 97.5% nineteen twentieths of the way from the second to the third
  expect_equal(band$lower, c(0.005, 0.42))
  expect_equal(band$upper, c(0.195, 0.895))
  prcc <- plot(hand_ensemble(), kind = "prcc")
  expect_identical(prcc$PRCC, c(0.6, -0.3, 0.2))
  expect_error(plot(hand_ensemble(), kind = "posterior"), "no posterior", class = "vostrel_value_error")
})

test_that("a real ensemble's plots draw its tables", {
  null_device()
  study <- small_ensemble_study()
  r <- vostrel_ensemble(study)
  expect_s3_class(r, "vostrel_ensemble")
  band <- plot(r, kind = "risk")
  # the study's own curve, as the program wrote it
  expect_equal(band, setNames(r$risk_curve[c("Threshold", "Mean", "Low95", "High95")],
                              c("threshold", "mean", "lower", "upper")), ignore_attr = TRUE)
  # without calibration its mean is the plain mean over the samples
  columns <- grep("^IntervalRisk[^0-9]*[0-9]", names(r$measures))
  expect_equal(length(columns), nrow(band))
  k <- which.max(band$mean * (1 - band$mean))  # the threshold where the samples differ most
  expect_gt(band$mean[k], 0)
  expect_equal(band$mean[k], mean(r$measures[[columns[k]]][r$measures$Status == "ok"]), tolerance = 1e-6)
  expect_identical(plot(r, kind = "src")$SRC, r$sensitivity$SRC)
})

test_that("a matrix analysis plots its elasticities as cells and its transient curves", {
  null_device()
  a <- matrix(c(0, 0.5, 0, 0, 0, 0.7, 3, 0, 0.9), 3)
  analysis <- vostrel_analyse(a)
  cells <- plot(analysis, kind = "elasticities")
  # the elasticities by hand: e_ij = a_ij v_i w_j / (lambda <v, w>)
  e <- eigen(a)
  w <- Re(e$vectors[, 1])
  v <- Re(eigen(t(a))$vectors[, 1])
  lambda <- Re(e$values[1])
  by_hand <- a * outer(v, w) / (lambda * sum(v * w))
  expect_equal(cells$value[cells$row == 3 & cells$column == 1], 0)
  expect_equal(cells$value[cells$row == 1 & cells$column == 3], by_hand[1, 3], tolerance = 1e-9)
  expect_equal(sum(cells$value), 1, tolerance = 1e-9)
  curves <- plot(analysis, kind = "transient")
  expect_true(all(curves$lower <= curves$case + 1e-12 & curves$case <= curves$upper + 1e-12))
  expect_equal(curves$case[1], 1)
})

test_that("ggplot versions build, and without ggplot2 say what to install", {
  r <- small_run()
  if (requireNamespace("ggplot2", quietly = TRUE)) {
    for (kind in c("trajectory", "interval_extinction", "final_stages", "population_trajectories")) {
      p <- ggplot2::autoplot(r, kind = kind)
      expect_s3_class(p, "ggplot")
      expect_equal(p$data[[names(r[[kind]])[2]]], r[[kind]][[2]], info = kind)
    }
    expect_s3_class(ggplot2::autoplot(vostrel_analyse(matrix(c(0, 0.5, 2, 0.8), 2))), "ggplot")
  }
  without_package("ggplot2")
  expect_error(vostrel_ggplot(r), "install.packages(\"ggplot2\")", fixed = TRUE, class = "vostrel_missing_error")
})

# A hand-made run: its risk curves at 0, 100 and 200 individuals, the threshold at 150.
hand_results <- function() {
  curve <- function(p) data.frame(threshold = c(0, 100, 200), probability = p, lower = p / 2, upper = (1 + p) / 2)
  structure(list(interval_extinction = curve(c(0, 0.2, 0.6)), terminal_extinction = curve(c(0, 0.1, 0.3)),
                 expected_minimum_abundance = 123.25, final_abundance_percentiles = c(10, 20, 30, 40, 50),
                 replications = 100, duration = 20, seed = 7, interrupted = FALSE),
            class = "vostrel_results", threshold = 150)
}

test_that("the summary of results reads the risks at the threshold between the curve's points", {
  s <- summary(hand_results())
  expect_equal(s$risks["interval_extinction", "probability"], 0.4)
  expect_equal(s$risks["interval_extinction", "lower"], 0.2)
  expect_equal(s$risks["terminal_extinction", "upper"], 0.6)
  text <- capture.output(print(hand_results()))
  expect_match(text, "Interval extinction risk at 150 individuals: 40.0% \\(95% confidence limits 20.0% to 70.0%\\)", all = FALSE)
  expect_match(text, "Terminal extinction risk at 150 individuals: 20.0%", all = FALSE)
  expect_match(text, "Expected minimum abundance: 123.25", all = FALSE)
  expect_match(text, "5, 25, 50, 75 and 95% levels: 10 20 30 40 50", all = FALSE)
})

test_that("a run's summary gives the shares of replications at or below the threshold", {
  model <- vostrel_load(file.path(examples_dir(), "fen_skink.mp"))
  vostrel_set(model, "replications", value = 100)
  real <- quiet_run(model, seed = 3, abundances = TRUE)
  s <- summary(real)
  threshold <- vostrel_get(model, "quasi_extinction_threshold")
  expect_equal(s$threshold, threshold)
  totals <- apply(real$abundances, c(1, 3), sum)  # replication x time
  interval <- mean(apply(totals, 1, min) <= threshold)
  terminal <- mean(totals[, ncol(totals)] <= threshold)
  expect_gt(interval, terminal)  # the fixture has both kinds of risk, and they differ
  expect_equal(s$risks["interval_extinction", "probability"], interval)
  expect_equal(s$risks["terminal_extinction", "probability"], terminal)
  expect_true(all(s$risks$lower <= s$risks$probability & s$risks$probability <= s$risks$upper))
  # kept from the run: a later run of the model does not change them
  vostrel_set(model, "replications", value = 10)
  quiet_run(model, seed = 4)
  expect_identical(summary(real)$risks, s$risks)
})

test_that("a model prints its title and the lambda of each population's stage matrix", {
  model <- vostrel_load(file.path(examples_dir(), "fen_skink.mp"))
  info <- summary(model)
  for (p in seq_along(info$populations)) {
    lambda <- max(Re(eigen(vostrel_eigen(model, p)$matrix)$values))
    expect_equal(info$table$lambda[p], lambda, tolerance = 1e-7)  # the program iterates to 1e-8
  }
  text <- capture.output(print(model))
  expect_match(text, "Fen skink", all = FALSE)
  expect_match(text, paste0("North Fen ", format(info$table$lambda[1], digits = 4)), all = FALSE, fixed = TRUE)
  expect_match(capture.output(print(info)), "lambda", all = FALSE)
})
