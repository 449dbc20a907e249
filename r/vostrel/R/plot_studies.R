# Plots of an ensemble study (its risk curve over the samples, the parameters' rank
# correlations, the posterior histograms of a calibration) and of a matrix analysis (heat maps of
# sensitivities and elasticities, the transient bounds). Each returns the data drawn, invisibly.

# The interval risk curve of every sample that ran, in long form: sample, threshold, probability.
.ensemble_risks <- function(x) {
  m <- x$measures
  columns <- grep("^IntervalRisk[^0-9]*[0-9]", names(m), value = TRUE)
  ok <- m$Status == "ok"
  if (!length(columns) || !any(ok)) return(NULL)
  thresholds <- as.numeric(sub("^IntervalRisk[^0-9]*", "", columns))
  data.frame(sample = rep(m$Sample[ok], times = length(columns)), threshold = rep(thresholds, each = sum(ok)),
             probability = unlist(m[ok, columns], use.names = FALSE))
}

# The interval extinction risk over the study: the program's own curve (over the accepted
# samples where the study is calibrated, weighted) when the study wrote it; else the mean over
# the samples that ran with the range of the central 95% of them.
.risk_band <- function(x) {
  t <- x$risk_curve
  if (!is.null(t) && nrow(t)) {
    return(data.frame(threshold = t$Threshold, mean = t$Mean, lower = t$Low95, upper = t$High95))
  }
  risks <- .ensemble_risks(x)
  if (is.null(risks)) return(NULL)
  by <- split(risks$probability, risks$threshold)
  data.frame(threshold = as.numeric(names(by)), mean = vapply(by, mean, 0),
             lower = vapply(by, stats::quantile, 0, probs = 0.025, names = FALSE),
             upper = vapply(by, stats::quantile, 0, probs = 0.975, names = FALSE), row.names = NULL)
}

.risk_title <- function(x) {
  paste("Interval extinction risk of the", if (!is.null(x$accepted)) "accepted samples" else "ensemble")
}

.plot_ensemble_risk <- function(x, main, call) {
  band <- .risk_band(x)
  if (is.null(band)) .fail("value", "the study holds no risk curves of its samples", call)
  graphics::plot(range(band$threshold), c(0, 1), type = "n", las = 1, main = main %||% .risk_title(x),
                 xlab = "Threshold abundance (individuals)", ylab = "Probability")
  graphics::grid(col = "grey88", lty = 1)
  graphics::polygon(c(band$threshold, rev(band$threshold)), c(band$lower, rev(band$upper)),
                    col = .translucent(.palette[1]), border = NA)
  graphics::lines(band$threshold, band$mean, col = .palette[1], lwd = 2)
  graphics::legend("topleft", legend = c("mean", "95% range of the samples"),
                   col = c(.palette[1], NA), lwd = c(2, NA), fill = c(NA, .translucent(.palette[1])), border = NA,
                   bty = "n", cex = 0.85)
  invisible(band)
}

`%||%` <- function(a, b) if (is.null(a)) b else a

.plot_coefficients <- function(x, column, main, call) {
  s <- x$sensitivity
  if (is.null(s) || !nrow(s)) .fail("value", "the study holds no sensitivity table", call)
  measures <- unique(s$Measure)
  parameters <- unique(s$Parameter)
  values <- matrix(NA_real_, length(measures), length(parameters), dimnames = list(measures, parameters))
  values[cbind(match(s$Measure, measures), match(s$Parameter, parameters))] <- s[[column]]
  old <- graphics::par(mar = c(4.5, max(7, 0.55 * max(nchar(parameters))), 4, 1))
  on.exit(graphics::par(old))
  colours <- .palette[(seq_along(measures) - 1) %% length(.palette) + 1]
  # room above the bars for the legend of the measures
  top <- (length(measures) + 1) * length(parameters) + 0.6 * length(measures) + 1
  graphics::barplot(values, beside = TRUE, horiz = TRUE, las = 1, xlim = c(-1, 1), ylim = c(0, top), col = colours,
                    border = NA,
                    xlab = paste(column, "(correlation with the measure)"),
                    main = main %||% paste(if (column == "PRCC") "Partial rank correlation" else "Standardised regression",
                                           "coefficients"))
  graphics::abline(v = 0, col = "grey30")
  graphics::legend("top", legend = measures, fill = colours, border = NA, bty = "n", cex = 0.8)
  invisible(s[, c("Measure", "Parameter", column)])
}

.plot_posterior <- function(x, main, call) {
  h <- x$posterior_histograms
  if (is.null(h) || !nrow(h)) .fail("value", "the study holds no posterior (it has no observed data to calibrate on)", call)
  parameters <- unique(h$Parameter)
  columns <- if (length(parameters) <= 3) length(parameters) else ceiling(length(parameters) / 2)
  old <- graphics::par(mfrow = c(ceiling(length(parameters) / columns), columns), oma = c(0, 0, 2, 0),
                       mar = c(4, 4.5, 1, 1), mgp = c(3.2, 0.8, 0))
  on.exit(graphics::par(old))
  for (p in parameters) {
    bins <- h[h$Parameter == p, ]
    graphics::plot(range(c(bins$From, bins$To)), c(0, max(bins$Density) * 1.05), type = "n", las = 1,
                   xlab = p, ylab = "Density", main = "")
    graphics::rect(bins$From, 0, bins$To, bins$Density, col = .translucent(.palette[1], 0.6), border = "white")
  }
  graphics::mtext(main %||% "Posterior distributions of the parameters", outer = TRUE, font = 2, cex = 1.2)
  invisible(h)
}

plot.vostrel_ensemble <- function(x, kind = c("risk", "prcc", "src", "posterior"), main = NULL, ...) {
  call <- sys.call()
  kind <- match.arg(kind)
  switch(kind, risk = .plot_ensemble_risk(x, main, call), prcc = .plot_coefficients(x, "PRCC", main, call),
         src = .plot_coefficients(x, "SRC", main, call), posterior = .plot_posterior(x, main, call))
}

# A matrix as a heat map, with each cell's value written in it; the cells in long form.
.heat_map <- function(m, stages, main) {
  n <- nrow(m)
  cells <- data.frame(row = rep(seq_len(n), times = ncol(m)), column = rep(seq_len(ncol(m)), each = n),
                      value = as.vector(m))
  colours <- grDevices::colorRampPalette(c("#f7fbff", "#6baed6", "#08306b"))(64)
  # room on the left for the stages' names, then the axis title beyond them
  width <- 0.6 * max(nchar(stages))
  old <- graphics::par(mar = c(5, width + 3.5, 4, 1))
  on.exit(graphics::par(old))
  # rows top to bottom as the matrix prints
  graphics::image(seq_len(ncol(m)), seq_len(n), t(m[n:1, , drop = FALSE]), col = colours, axes = FALSE,
                  xlab = "From stage (column)", ylab = "", main = main)
  graphics::mtext("To stage (row)", side = 2, line = width + 1.5)
  graphics::axis(1, at = seq_len(ncol(m)), labels = stages, tick = FALSE)
  graphics::axis(2, at = seq_len(n), labels = rev(stages), tick = FALSE, las = 1)
  top <- max(abs(m), na.rm = TRUE)
  dark <- abs(as.vector(t(m[n:1, , drop = FALSE]))) > 0.55 * top
  graphics::text(rep(seq_len(ncol(m)), times = n), rep(seq_len(n), each = ncol(m)),
                 formatC(as.vector(t(m[n:1, , drop = FALSE])), digits = 3, format = "g"),
                 col = ifelse(dark, "white", "black"), cex = 0.85)
  graphics::box()
  invisible(cells)
}

# The transient curves up to a few times the convergence time (at least 20 steps), where they
# have settled; the rest repeats the last value.
.settling <- function(curves, convergence) {
  end <- if (is.finite(convergence)) max(20, ceiling(3 * convergence)) else max(curves$time)
  curves[curves$time <= end, ]
}

plot.vostrel_analysis <- function(x, kind = c("elasticities", "sensitivities", "transient"), main = NULL, ...) {
  kind <- match.arg(kind)
  stages <- if (length(x$stages) == nrow(x$matrix)) x$stages else as.character(seq_len(nrow(x$matrix)))
  if (kind != "transient") {
    title <- main %||% paste0(if (kind == "elasticities") "Elasticities" else "Sensitivities", " of lambda = ",
                              format(x$lambda, digits = 4))
    return(.heat_map(x[[kind]], stages, title))
  }
  curves <- .settling(x$transient$curves, x$convergence_time)
  # headroom above the bounds for the legend
  span <- range(c(curves$lower, curves$upper, curves$case))
  graphics::plot(range(curves$time), c(span[1], span[2] + 0.3 * diff(span)), type = "n", las = 1,
                 xlab = .time, ylab = "Total abundance / lambda^t",
                 main = main %||% "Transient dynamics")
  graphics::grid(col = "grey88", lty = 1)
  graphics::polygon(c(curves$time, rev(curves$time)), c(curves$lower, rev(curves$upper)),
                    col = .translucent(.palette[1]), border = NA)
  graphics::lines(curves$time, curves$case, col = .palette[2], lwd = 2)
  graphics::abline(h = 1, lty = 2, col = "grey40")
  graphics::legend("topright", legend = c("from the initial distribution", "bounds over all initial distributions"),
                   col = c(.palette[2], NA), lwd = c(2, NA), fill = c(NA, .translucent(.palette[1])), border = NA,
                   bg = "white", box.col = "grey70", cex = 0.85)
  invisible(curves)
}
