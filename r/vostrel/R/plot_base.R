# Base-graphics plots of results: one run, or several runs overlaid with a legend. Every plot
# returns, invisibly, the data frame it drew (with a column "run" naming the run of each row).

.palette <- c("#1f5fa8", "#c0392b", "#2e8b57", "#8e44ad", "#d68910", "#17a589")

.translucent <- function(colour, alpha = 0.22) {
  rgb <- grDevices::col2rgb(colour) / 255
  grDevices::rgb(rgb[1, ], rgb[2, ], rgb[3, ], alpha)
}

# The tables of kind `kind` of each run, as one data frame with the run's label first.
.stacked <- function(runs, kind, labels) {
  tables <- lapply(runs, function(r) r[[kind]])
  frames <- Map(function(t, label) cbind(data.frame(run = rep(label, nrow(t)), stringsAsFactors = FALSE), t),
                tables, labels)
  out <- do.call(rbind, frames)
  rownames(out) <- NULL
  out
}

.draw_curves <- function(tables, labels, spec, main) {
  xs <- unlist(lapply(tables, function(t) t[[spec$x]]))
  ylim <- .y_range(tables, spec)
  position <- .free_corner(tables, spec, ylim)
  if (is.na(position)) {
    # no corner is free: room above the curves for the legend
    ylim[2] <- ylim[2] + 0.5 * diff(ylim)
    position <- "topleft"
  }
  graphics::plot(range(xs), ylim, type = "n", xlab = spec$xlab, ylab = spec$ylab, main = main, las = 1,
                 yaxt = if (is.null(spec$ylim)) "s" else "n")
  if (!is.null(spec$ylim)) graphics::axis(2, at = pretty(spec$ylim), las = 1)
  graphics::grid(col = "grey88", lty = 1)
  for (i in seq_along(tables)) {
    t <- tables[[i]]
    colour <- .palette[(i - 1) %% length(.palette) + 1]
    x <- t[[spec$x]]
    if (spec$band != "none") {
      b <- .band(t, spec)
      ok <- is.finite(b$lower) & is.finite(b$upper)
      graphics::polygon(c(x[ok], rev(x[ok])), c(b$lower[ok], rev(b$upper[ok])), col = .translucent(colour),
                        border = NA)
    }
    if (isTRUE(spec$minmax)) {
      graphics::lines(x, t$minimum, col = colour, lty = 3)
      graphics::lines(x, t$maximum, col = colour, lty = 3)
    }
    graphics::lines(x, t[[spec$y]], col = colour, lwd = 2)
  }
  .curve_legend(labels, spec, position)
}

# A corner that every drawn line and band keeps clear of, for the legend (an upper one first);
# NA when all four are taken.
.free_corner <- function(tables, spec, ylim) {
  xs <- unlist(lapply(tables, function(t) t[[spec$x]]))
  span <- range(xs)
  clear <- function(side, top) {
    all(vapply(tables, function(t) {
      x <- t[[spec$x]]
      inside <- if (side == "left") x <= span[1] + 0.45 * diff(span) else x >= span[2] - 0.45 * diff(span)
      b <- if (spec$band != "none") .band(t, spec) else list()
      if (top) {
        values <- c(t[[spec$y]][inside], b$upper[inside], if (isTRUE(spec$minmax)) t$maximum[inside])
        !any(values > ylim[1] + 0.58 * diff(ylim), na.rm = TRUE)
      } else {
        values <- c(t[[spec$y]][inside], b$lower[inside], if (isTRUE(spec$minmax)) t$minimum[inside])
        !any(values < ylim[1] + 0.42 * diff(ylim), na.rm = TRUE)
      }
    }, TRUE))
  }
  corners <- list(c("left", TRUE), c("right", TRUE), c("right", FALSE), c("left", FALSE))
  for (corner in corners) {
    if (clear(corner[1], as.logical(corner[2]))) return(paste0(if (corner[2] == "TRUE") "top" else "bottom", corner[1]))
  }
  NA
}

# A legend names the runs when several are overlaid, and says what the band and the dotted
# lines are.
.curve_legend <- function(labels, spec, position) {
  n <- length(labels)
  colours <- .palette[(seq_len(n) - 1) %% length(.palette) + 1]
  text <- if (n > 1) labels else if (spec$y == "mean") "mean" else spec$y
  lwd <- rep(2, length(text))
  lty <- rep(1, length(text))
  fill <- rep(NA, length(text))
  border <- rep(NA, length(text))
  col <- if (n > 1) colours else colours[1]
  if (spec$band != "none") {
    text <- c(text, .band_name(spec))
    lwd <- c(lwd, NA); lty <- c(lty, NA); fill <- c(fill, .translucent("grey40")); border <- c(border, NA)
    col <- c(col, NA)
  }
  if (isTRUE(spec$minmax)) {
    text <- c(text, "minimum, maximum")
    lwd <- c(lwd, 1); lty <- c(lty, 3); fill <- c(fill, NA); border <- c(border, NA); col <- c(col, "grey30")
  }
  graphics::legend(position, legend = text, col = col, lwd = lwd, lty = lty, fill = fill, border = border,
                   bty = "n", bg = NA, cex = 0.85, inset = 0.01, seg.len = 1.5, x.intersp = 0.6)
}

.draw_lines <- function(tables, labels, spec, main) {
  all <- do.call(rbind, tables)
  groups <- sort(unique(all[[spec$group]]))
  graphics::plot(range(all[[spec$x]]), .y_range(tables, spec), type = "n", xlab = spec$xlab, ylab = spec$ylab,
                 main = main, las = 1)
  graphics::grid(col = "grey88", lty = 1)
  for (i in seq_along(tables)) {
    for (j in seq_along(groups)) {
      g <- tables[[i]][tables[[i]][[spec$group]] == groups[j], ]
      graphics::lines(g[[spec$x]], g[[spec$y]], col = .palette[(j - 1) %% length(.palette) + 1], lty = i, lwd = 2)
    }
  }
  text <- paste("population", groups)
  graphics::legend("topleft", legend = text, col = .palette[(seq_along(groups) - 1) %% length(.palette) + 1],
                   lwd = 2, bty = "n", cex = 0.85)
  if (length(tables) > 1) graphics::legend("topright", legend = labels, lty = seq_along(tables), bty = "n", cex = 0.85)
}

.draw_bars <- function(tables, labels, spec, main) {
  means <- do.call(rbind, lapply(tables, function(t) t$mean))
  colnames(means) <- .bar_labels(tables[[1]])
  top <- max(unlist(lapply(tables, function(t) c(t$mean + t$sd, t$maximum))), 1, na.rm = TRUE)
  colours <- .palette[(seq_along(tables) - 1) %% length(.palette) + 1]
  centres <- graphics::barplot(means, beside = TRUE, col = .translucent(colours, 0.55), border = colours,
                               ylim = c(0, top * 1.12), ylab = spec$ylab, main = main, las = 1,
                               legend.text = if (length(tables) > 1) labels,
                               args.legend = list(x = "topright", bty = "n", cex = 0.85))
  centres <- matrix(centres, nrow = length(tables))
  for (i in seq_along(tables)) {
    t <- tables[[i]]
    x <- centres[i, ]
    lo <- pmax(t$mean - t$sd, 0)
    hi <- t$mean + t$sd
    drawn <- hi > lo
    if (any(drawn)) graphics::arrows(x[drawn], lo[drawn], x[drawn], hi[drawn], angle = 90, code = 3, length = 0.04)
    graphics::points(x, t$minimum, pch = 6, cex = 0.8)
    graphics::points(x, t$maximum, pch = 2, cex = 0.8)
  }
  graphics::mtext("bars: mean; whiskers: \u00b1 1 s.d.; triangles: maximum and minimum", side = 3, line = 0.2,
                  cex = 0.75)
}

# Draws the tables of kind `kind` of the runs; the plotted data, invisibly.
.plot_runs <- function(runs, kind, labels, main, call) {
  spec <- .kind_spec(kind, call)
  tables <- lapply(runs, function(r) r[[kind]])
  if (any(vapply(tables, function(t) is.null(t) || !nrow(t), TRUE))) {
    .fail("value", paste0("the results hold no ", kind, " table (this model or run gives none)"), call)
  }
  if (is.null(main)) main <- spec$title
  switch(spec$style, curve = .draw_curves(tables, labels, spec, main), lines = .draw_lines(tables, labels, spec, main),
         bars = .draw_bars(tables, labels, spec, main))
  invisible(.stacked(runs, kind, labels))
}

.results <- function(x, call) {
  if (!inherits(x, "vostrel_results")) .fail("type", "results must come from vostrel_run() or vostrel_results()", call)
  x
}

plot.vostrel_results <- function(x, kind = "trajectory", main = NULL, ...) {
  .plot_runs(list(.results(x, sys.call())), kind, "run", main, sys.call())
}

vostrel_plot <- function(runs, kind = "trajectory", labels = NULL, main = NULL) {
  call <- sys.call()
  if (inherits(runs, "vostrel_results")) runs <- list(runs)
  if (!is.list(runs) || !length(runs)) .fail("type", "runs must be results or a list of results", call)
  for (r in runs) .results(r, call)
  if (is.null(labels)) labels <- if (!is.null(names(runs)) && all(names(runs) != "")) names(runs) else paste("run", seq_along(runs))
  if (!is.character(labels) || length(labels) != length(runs)) {
    .fail("value", paste("labels must be", length(runs), "character strings, one for each run"), call)
  }
  .plot_runs(runs, kind, labels, main, call)
}
