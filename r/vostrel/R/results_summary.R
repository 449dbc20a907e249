# print and summary of results: the headline risks at the model's quasi-extinction threshold with
# their confidence limits, the expected minimum abundance and the final abundance percentiles.

# A risk curve's probability and confidence limits at the threshold, read off the curve
# linearly between its two nearest thresholds.
.risk_at <- function(curve, threshold) {
  if (is.null(curve) || !nrow(curve)) return(c(probability = NA_real_, lower = NA_real_, upper = NA_real_))
  at <- function(y) stats::approx(curve$threshold, y, xout = threshold, rule = 2, ties = "ordered")$y
  c(probability = at(curve$probability), lower = at(curve$lower), upper = at(curve$upper))
}

# The risks at the threshold with their limits: the engine's headline numbers kept with the
# results (those a sweep's table and the Python module give); results made without a run (no
# headline) read them off their risk curves.
.headline_risks <- function(object) {
  h <- attr(object, "headline")
  if (!is.null(h)) {
    return(list(threshold = h$threshold, risks = data.frame(
      probability = c(h$interval_risk, h$terminal_risk), lower = c(h$interval_lower, h$terminal_lower),
      upper = c(h$interval_upper, h$terminal_upper), row.names = c("interval_extinction", "terminal_extinction"))))
  }
  threshold <- attr(object, "threshold") %||% 0
  risks <- rbind(interval_extinction = .risk_at(object$interval_extinction, threshold),
                 terminal_extinction = .risk_at(object$terminal_extinction, threshold))
  list(threshold = threshold, risks = as.data.frame(risks))
}

summary.vostrel_results <- function(object, ...) {
  headline <- .headline_risks(object)
  percentiles <- object$final_abundance_percentiles
  if (length(percentiles)) names(percentiles) <- c("5%", "25%", "50%", "75%", "95%")
  structure(list(replications = object$replications, duration = object$duration, seed = object$seed,
                 interrupted = object$interrupted, threshold = headline$threshold, risks = headline$risks,
                 expected_minimum_abundance = object$expected_minimum_abundance,
                 final_abundance_percentiles = percentiles),
            class = "summary.vostrel_results")
}

.percent <- function(p) ifelse(is.na(p), "NA", sprintf("%.1f%%", 100 * p))

print.summary.vostrel_results <- function(x, ...) {
  cat("Vostrel results:", x$replications, "replications of", x$duration, "time steps, seed", format(x$seed),
      if (isTRUE(x$interrupted)) "(interrupted)", "\n")
  for (kind in rownames(x$risks)) {
    r <- x$risks[kind, ]
    cat(sprintf("  %s risk at %s individuals: %s (95%% confidence limits %s to %s)\n",
                if (kind == "interval_extinction") "Interval extinction" else "Terminal extinction",
                format(x$threshold), .percent(r$probability), .percent(r$lower), .percent(r$upper)))
  }
  cat("  Expected minimum abundance:", format(x$expected_minimum_abundance, digits = 5), "\n")
  p <- x$final_abundance_percentiles
  if (length(p)) {
    cat("  Final abundance at the 5, 25, 50, 75 and 95% levels:", format(p, digits = 5), "\n")
  }
  invisible(x)
}

print.vostrel_results <- function(x, ...) {
  print(summary(x))
  cat("Tables:", paste(names(x)[vapply(x, is.data.frame, TRUE)], collapse = ", "), "\n")
  invisible(x)
}
