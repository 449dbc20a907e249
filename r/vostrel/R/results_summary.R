# print and summary of results: the headline risks at the model's quasi-extinction threshold with
# their confidence limits, the expected minimum abundance and the final abundance percentiles.

# A risk curve's probability and confidence limits at the threshold, read off the curve
# linearly between its two nearest thresholds.
.risk_at <- function(curve, threshold) {
  if (is.null(curve) || !nrow(curve)) return(c(probability = NA_real_, lower = NA_real_, upper = NA_real_))
  at <- function(y) stats::approx(curve$threshold, y, xout = threshold, rule = 2, ties = "ordered")$y
  c(probability = at(curve$probability), lower = at(curve$lower), upper = at(curve$upper))
}

summary.vostrel_results <- function(object, ...) {
  threshold <- attr(object, "threshold") %||% 0
  risks <- rbind(interval_extinction = .risk_at(object$interval_extinction, threshold),
                 terminal_extinction = .risk_at(object$terminal_extinction, threshold))
  structure(list(replications = object$replications, duration = object$duration, seed = object$seed,
                 interrupted = object$interrupted, threshold = threshold, risks = as.data.frame(risks),
                 expected_minimum_abundance = object$expected_minimum_abundance,
                 final_abundance_percentiles = stats::setNames(object$final_abundance_percentiles,
                                                               if (length(object$final_abundance_percentiles)) c("5%", "25%", "50%", "75%", "95%"))),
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
