utils::globalVariables(".data")  # the data pronoun of ggplot2's aesthetics

# ggplot2 versions of the plots, for those who compose their figures with it. ggplot2 is
# suggested only: without it these say what to install.

# TRUE when the package can be loaded (one place, so that a test can pretend it is missing).
.has <- function(package) requireNamespace(package, quietly = TRUE)

.need <- function(package, what, call) {
  if (!.has(package)) {
    .fail("missing", paste0(what, " needs the R package ", package, ": install.packages(\"", package, "\")"), call)
  }
}

.gg_curves <- function(data, spec, main) {
  gg <- asNamespace("ggplot2")
  aes <- gg$aes
  p <- gg$ggplot(data, aes(x = .data[[spec$x]], y = .data[[spec$y]], colour = .data$run, fill = .data$run))
  if (spec$band != "none") {
    b <- .band(data, spec)
    data$band_lower <- b$lower
    data$band_upper <- b$upper
    p <- p + gg$geom_ribbon(data = data, aes(ymin = .data$band_lower, ymax = .data$band_upper), alpha = 0.22,
                            colour = NA)
  }
  if (isTRUE(spec$minmax)) {
    p <- p + gg$geom_line(aes(y = .data$minimum), linetype = "dotted") +
      gg$geom_line(aes(y = .data$maximum), linetype = "dotted")
  }
  p + gg$geom_line(linewidth = 0.9) + gg$labs(x = spec$xlab, y = spec$ylab, title = main, colour = NULL, fill = NULL,
                                              caption = paste0("band: ", .band_name(spec),
                                                               if (isTRUE(spec$minmax)) "; dotted: minimum, maximum"))
}

.gg_bars <- function(data, spec, main) {
  gg <- asNamespace("ggplot2")
  aes <- gg$aes
  data$label <- factor(.bar_labels(data), levels = unique(.bar_labels(data)))
  dodge <- gg$position_dodge(width = 0.9)
  gg$ggplot(data, aes(x = .data$label, y = .data$mean, fill = .data$run)) +
    gg$geom_col(position = dodge, alpha = 0.7) +
    gg$geom_errorbar(aes(ymin = pmax(.data$mean - .data$sd, 0), ymax = .data$mean + .data$sd), position = dodge,
                     width = 0.3) +
    gg$geom_point(aes(y = .data$minimum), position = dodge, shape = 6) +
    gg$geom_point(aes(y = .data$maximum), position = dodge, shape = 2) +
    gg$labs(x = NULL, y = spec$ylab, title = main, fill = NULL,
            caption = "bars: mean; whiskers: \u00b1 1 s.d.; triangles: maximum and minimum")
}

vostrel_ggplot <- function(runs, kind = "trajectory", labels = NULL, main = NULL) {
  call <- sys.call()
  .need("ggplot2", "vostrel_ggplot()", call)
  if (inherits(runs, "vostrel_results")) runs <- list(runs)
  if (!is.list(runs) || !length(runs)) .fail("type", "runs must be results or a list of results", call)
  for (r in runs) .results(r, call)
  spec <- .kind_spec(kind, call)
  if (is.null(labels)) labels <- if (!is.null(names(runs)) && all(names(runs) != "")) names(runs) else paste("run", seq_along(runs))
  data <- .stacked(runs, kind, labels)
  main <- main %||% spec$title
  plot <- switch(spec$style, curve = .gg_curves(data, spec, main), bars = .gg_bars(data, spec, main),
         lines = {
           gg <- asNamespace("ggplot2")
           gg$ggplot(data, gg$aes(x = .data$time, y = .data$mean, colour = factor(.data$population),
                                  linetype = .data$run)) +
             gg$geom_line(linewidth = 0.9) + gg$labs(x = spec$xlab, y = spec$ylab, title = main, colour = "population")
         })
  # one run needs no legend of runs
  if (length(runs) == 1 && spec$style != "lines") plot <- plot + asNamespace("ggplot2")$theme(legend.position = "none")
  plot
}

autoplot.vostrel_results <- function(object, kind = "trajectory", ...) vostrel_ggplot(object, kind, ...)

autoplot.vostrel_ensemble <- function(object, kind = c("risk", "prcc", "src", "posterior"), ...) {
  call <- sys.call()
  .need("ggplot2", "autoplot()", call)
  kind <- match.arg(kind)
  gg <- asNamespace("ggplot2")
  aes <- gg$aes
  if (kind == "risk") {
    band <- .risk_band(object)
    if (is.null(band)) .fail("value", "the study holds no risk curves of its samples", call)
    return(gg$ggplot(band, aes(x = .data$threshold, y = .data$mean)) +
             gg$geom_ribbon(aes(ymin = .data$lower, ymax = .data$upper), alpha = 0.25, fill = .palette[1]) +
             gg$geom_line(colour = .palette[1], linewidth = 0.9) +
             gg$labs(x = "Threshold abundance (individuals)", y = "Probability",
                     title = .risk_title(object), caption = "band: 95% range of the samples"))
  }
  if (kind == "posterior") {
    h <- object$posterior_histograms
    if (is.null(h) || !nrow(h)) .fail("value", "the study holds no posterior (it has no observed data to calibrate on)", call)
    return(gg$ggplot(h) + gg$geom_rect(aes(xmin = .data$From, xmax = .data$To, ymin = 0, ymax = .data$Density),
                                       fill = .palette[1], alpha = 0.6, colour = "white") +
             gg$facet_wrap(~Parameter, scales = "free") + gg$labs(x = NULL, y = "Density", title = "Posterior distributions"))
  }
  column <- toupper(kind)
  gg$ggplot(object$sensitivity, aes(x = .data[[column]], y = .data$Parameter, fill = .data$Measure)) +
    gg$geom_col(position = "dodge") + gg$geom_vline(xintercept = 0) + gg$xlim(-1, 1) +
    gg$labs(x = paste(column, "(correlation with the measure)"), y = NULL, fill = NULL,
            title = if (column == "PRCC") "Partial rank correlation coefficients" else "Standardised regression coefficients")
}

autoplot.vostrel_analysis <- function(object, kind = c("elasticities", "sensitivities", "transient"), ...) {
  call <- sys.call()
  .need("ggplot2", "autoplot()", call)
  kind <- match.arg(kind)
  gg <- asNamespace("ggplot2")
  aes <- gg$aes
  if (kind == "transient") {
    curves <- .settling(object$transient$curves, object$convergence_time)
    return(gg$ggplot(curves, aes(x = .data$time)) +
             gg$geom_ribbon(aes(ymin = .data$lower, ymax = .data$upper), alpha = 0.25, fill = .palette[1]) +
             gg$geom_line(aes(y = .data$case), colour = .palette[2], linewidth = 0.9) +
             gg$labs(x = .time, y = "Total abundance / lambda^t", title = "Transient dynamics"))
  }
  m <- object[[kind]]
  stages <- if (length(object$stages) == nrow(m)) object$stages else as.character(seq_len(nrow(m)))
  cells <- data.frame(to = factor(stages[row(m)], levels = rev(stages)), from = factor(stages[col(m)], levels = stages),
                      value = as.vector(m))
  gg$ggplot(cells, aes(x = .data$from, y = .data$to, fill = .data$value)) + gg$geom_tile() +
    gg$geom_text(aes(label = formatC(.data$value, digits = 3, format = "g"))) +
    gg$scale_fill_gradient(low = "#f7fbff", high = "#4292c6") +
    gg$labs(x = "From stage (column)", y = "To stage (row)", title = if (kind == "elasticities") "Elasticities" else "Sensitivities")
}
