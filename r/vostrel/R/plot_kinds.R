# What each table of results is drawn as: its x column, its band (mean +/- 1 s.d. for the
# summaries over replications, the confidence limits for the risk curves), whether minimum and
# maximum are drawn, and its labels. "bars" tables have one value per population (and stage).

.curve <- function(x, y, band, minmax, xlab, ylab, title, ylim = NULL) {
  list(style = "curve", x = x, y = y, band = band, minmax = minmax, xlab = xlab, ylab = ylab, title = title,
       ylim = ylim)
}

.bars <- function(ylab, title) list(style = "bars", y = "mean", band = "sd", minmax = TRUE, ylab = ylab, title = title)

.time <- "Time (time steps)"
.risk <- function(title, xlab) .curve("threshold", "probability", "limits", FALSE, xlab, "Probability", title, c(0, 1))
.decline <- function(title) .curve("percent_decline", "probability", "limits", FALSE, "Decline (% of the initial abundance)",
                                   "Probability", title, c(0, 1))

.result_kinds <- list(
  trajectory = .curve("time", "mean", "sd", TRUE, .time, "Abundance (individuals)", "Trajectory summary"),
  occupancy = .curve("time", "mean", "sd", TRUE, .time, "Occupied populations", "Metapopulation occupancy"),
  harvest = .curve("time", "mean", "sd", TRUE, .time, "Harvest (individuals)", "Harvest"),
  population_trajectories = list(style = "lines", x = "time", y = "mean", group = "population", band = "none",
                                 minmax = FALSE, xlab = .time, ylab = "Abundance (individuals)",
                                 title = "Mean abundance of each population"),
  interval_extinction = .risk("Interval extinction risk", "Threshold abundance (individuals)"),
  terminal_extinction = .risk("Terminal extinction risk", "Threshold abundance (individuals)"),
  interval_explosion = .risk("Interval explosion risk", "Threshold abundance (individuals)"),
  terminal_explosion = .risk("Terminal explosion risk", "Threshold abundance (individuals)"),
  harvest_risk = .risk("Risk of low harvest", "Threshold harvest (individuals)"),
  interval_decline = .decline("Interval percent decline"),
  terminal_decline = .decline("Terminal percent decline"),
  quasi_extinction_time = .curve("time", "cumulative", "limits", FALSE, .time, "Cumulative probability",
                                 "Time to quasi-extinction", c(0, 1)),
  quasi_explosion_time = .curve("time", "cumulative", "limits", FALSE, .time, "Cumulative probability",
                                "Time to quasi-explosion", c(0, 1)),
  final_stages = .bars("Abundance (individuals)", "Final stage abundances"),
  local_occupancy = .bars("Time steps occupied", "Local occupancy"),
  local_extinction_duration = .bars("Time steps extinct", "Duration of local extinction")
)

.kind_spec <- function(kind, call) {
  if (!is.character(kind) || length(kind) != 1 || is.na(kind)) .fail("type", "kind must be a single character string", call)
  spec <- .result_kinds[[kind]]
  if (is.null(spec)) {
    .fail("value", paste0("no plot of kind \"", kind, "\"; the kinds are ", paste(names(.result_kinds), collapse = ", ")),
          call)
  }
  spec
}

# The bars' labels: the population (and stage) of each row.
.bar_labels <- function(table) {
  if ("stage" %in% names(table)) paste0("P", table$population, " S", table$stage) else paste0("P", table$population)
}

# The y limits that hold every band, line and minimum/maximum of the tables.
.y_range <- function(tables, spec) {
  if (!is.null(spec$ylim)) return(spec$ylim)
  values <- unlist(lapply(tables, function(t) {
    y <- t[[spec$y]]
    c(y, if (spec$band == "sd") c(y - t$sd, y + t$sd), if (spec$band == "limits") c(t$lower, t$upper),
      if (isTRUE(spec$minmax)) c(t$minimum, t$maximum))
  }))
  range(c(0, values[is.finite(values)]))
}

# The lower and upper edges of a table's band.
.band <- function(table, spec) {
  if (spec$band == "sd") return(list(lower = table[[spec$y]] - table$sd, upper = table[[spec$y]] + table$sd))
  list(lower = table$lower, upper = table$upper)
}

.band_name <- function(spec) if (spec$band == "sd") "mean \u00b1 1 s.d." else "95% confidence limits"
