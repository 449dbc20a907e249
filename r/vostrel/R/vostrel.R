# The R side of the package: argument handling in R's idiom, conditions, and the print and
# summary methods. The work is done by the engine's scripting surface through src/.

# Turns a failure of the engine into an R condition of class
# c("vostrel_<kind>_error", "vostrel_error", "error", "condition"), carrying the program's
# messages and, for files, the reader's or writer's result code.
.check <- function(result) {
  if (inherits(result, "vostrel_failure")) {
    cond <- structure(
      class = c(paste0("vostrel_", result$kind, "_error"), "vostrel_error", "error", "condition"),
      list(message = result$message, call = sys.call(-1), code = result$code, messages = result$messages)
    )
    stop(cond)
  }
  result
}

# Signals a vostrel_error of the R side: vostrel_type_error for an argument of the wrong type
# or shape (NA, NULL, a vector where one value is needed), vostrel_value_error for a value out
# of range, with the call of the exported function.
.fail <- function(kind, message, call) {
  stop(structure(
    class = c(paste0("vostrel_", kind, "_error"), "vostrel_error", "error", "condition"),
    list(message = message, call = call, code = 0L, messages = message)
  ))
}

.model <- function(model, call = sys.call(-1)) {
  if (!inherits(model, "vostrel_model")) .fail("type", "model must be a model from vostrel_load()", call)
  model
}

.number <- function(x, name, call = sys.call(-1)) {
  if (!is.numeric(x) || length(x) != 1 || is.na(x)) .fail("type", paste(name, "must be a single number"), call)
  as.numeric(x)
}

.whole <- function(x, name, call = sys.call(-1), min = -Inf, max = .Machine$integer.max) {
  if (!is.numeric(x) || length(x) != 1 || is.na(x) || x != round(x)) {
    .fail("type", paste(name, "must be a single whole number"), call)
  }
  if (x < min) .fail("value", paste(name, "must be", min, "or more, not", x), call)
  if (abs(x) > max) .fail("value", paste(name, "must be at most", format(max, scientific = FALSE), "not", x), call)
  x
}

.flag <- function(x, name, call = sys.call(-1)) {
  if (!is.logical(x) || length(x) != 1 || is.na(x)) .fail("type", paste(name, "must be TRUE or FALSE"), call)
  x
}

.string <- function(x, name, call = sys.call(-1)) {
  if (!is.character(x) || length(x) != 1 || is.na(x)) .fail("type", paste(name, "must be a single character string"), call)
  x
}

# The indices of a parameter, by position or by name (source = 1, target = 3). By position they
# may come one by one or as one vector: 1, 2, 1 or c(1, 2, 1) for matrix, row, column.
.index <- function(..., call = sys.call(-1)) {
  index <- list(...)
  keys <- names(index)
  if (is.null(keys) || all(keys == "")) {
    index <- as.list(unlist(index, use.names = FALSE))
    keys <- rep("", length(index))
  }
  for (i in index) .whole(i, "an index", call)
  list(values = as.integer(unlist(index, use.names = FALSE)), keys = keys)
}

vostrel_load <- function(path, allow_library = FALSE) {
  call <- sys.call()
  .check(.vs_load(path.expand(.string(path, "path", call)), .flag(allow_library, "allow_library", call)))
}

# Saves a model file, or a chart from vostrel_chart() as SVG or PNG (by the file's extension).
vostrel_save <- function(model, path, results = TRUE, copy_data = FALSE, width = NULL) {
  call <- sys.call()
  if (inherits(model, "vostrel_chart")) return(.save_chart(model, path, width, call))
  .check(.vs_save(.model(model, call), path.expand(.string(path, "path", call)), .flag(results, "results", call),
                  .flag(copy_data, "copy_data", call)))
  invisible(model)
}

# A model is a reference (an external pointer): `b <- a` names the same model, and a change
# through either is seen by both. vostrel_copy() gives a model of its own.
vostrel_copy <- function(model) .check(.vs_copy(.model(model, sys.call())))

# The populations numbered along space; the new order, as the old numbers.
vostrel_renumber <- function(model, order = "spatial") {
  call <- sys.call()
  .check(.vs_renumber(.model(model, call), .string(order, "order", call)))
}

vostrel_get <- function(model, name, ...) {
  call <- sys.call()
  index <- .index(..., call = call)
  .check(.vs_get(.model(model, call), .string(name, "name", call), index$values, index$keys))
}

vostrel_set <- function(model, name, ..., value) {
  call <- sys.call()
  index <- .index(..., call = call)
  if (missing(value) || length(value) != 1 || is.na(value) || !(is.numeric(value) || is.character(value) ||
                                                                  is.logical(value))) {
    .fail("type", "value must be a single number, character string, or TRUE/FALSE", call)
  }
  .check(.vs_set(.model(model, call), .string(name, "name", call), index$values, index$keys, value))
  invisible(model)
}

vostrel_parameters <- function() .vs_parameters()

vostrel_matrix <- function(model, which = c("stage", "sd", "dispersal", "correlation"), matrix = 1) {
  call <- sys.call()
  which <- match.arg(which)
  code <- match(which, c("stage", "sd", "dispersal", "correlation")) - 1L
  .check(.vs_matrix(.model(model, call), code, as.integer(.whole(matrix, "matrix", call))))
}

# Each warning of the run (an overflow, a truncation, inconsistent density dependence) is
# signalled as a condition of class vostrel_run_warning, and kept in the results' messages
# (the survival diagnostic every stochastic run gives is only kept there).
.warn <- function(messages, call) {
  for (text in messages) {
    warning(structure(class = c("vostrel_run_warning", "warning", "condition"),
                      list(message = text, call = call)))
  }
}

vostrel_run <- function(model, seed = NULL, workers = 0L, progress = NULL, abundances = FALSE) {
  call <- sys.call()
  if (!is.null(progress) && !is.function(progress)) .fail("type", "progress must be a function or NULL", call)
  if (!is.null(seed)) .whole(seed, "seed", call, min = 0, max = 4294967295)
  results <- .check(.vs_run(.model(model, call), if (is.null(seed)) NULL else as.numeric(seed),
                            as.integer(.whole(workers, "workers", call, min = 0)), progress,
                            .flag(abundances, "abundances", call)))
  .warn(results$warnings, call)
  results$warnings <- NULL
  .classed_results(results, model)
}

vostrel_results <- function(model) .classed_results(.check(.vs_results(.model(model, sys.call()))), model)

# Results know the model that holds them (for its charts) and keep the headline numbers of
# their summary, taken now (a later run of the model changes what it holds).
.classed_results <- function(results, model) {
  attr(results, "model") <- model
  attr(results, "headline") <- .check(.vs_headline(model))
  class(results) <- "vostrel_results"
  results
}

vostrel_eigen <- function(model, population = 1) {
  call <- sys.call()
  .check(.vs_eigen(.model(model, call), as.integer(.whole(population, "population", call))))
}

vostrel_stochastic_growth <- function(model, population = 1, steps = 100000, seed = 1) {
  call <- sys.call()
  .check(.vs_stochastic_growth(.model(model, call), as.integer(.whole(population, "population", call)),
                               as.integer(.whole(steps, "steps", call, min = 1)),
                               as.numeric(.whole(seed, "seed", call, min = 0, max = 4294967295))))
}

.table <- function(columns) {
  columns <- .check(columns)
  for (notice in attr(columns, "notices")) warning(notice, call. = FALSE)
  data.frame(columns, check.names = FALSE, stringsAsFactors = FALSE)
}

# A study's model: a model in memory (its changes count without a save) or a model file's path.
.source <- function(model, call) {
  if (inherits(model, "vostrel_model")) return(model)
  if (!is.character(model) || length(model) != 1 || is.na(model)) {
    .fail("type", "model must be a model from vostrel_load() or the path of a model file", call)
  }
  path.expand(model)
}

# Each parameter takes the values to run (a numeric vector) or a range as the command line
# writes it ("FROM:TO:COUNT"); a numeric vector is never read as a range.
vostrel_sweep <- function(model, params, seed = 1, workers = 0L) {
  call <- sys.call()
  valid <- function(p) (is.numeric(p) && length(p) >= 1 && !anyNA(p)) || (is.character(p) && length(p) == 1 && !is.na(p))
  if (!is.list(params) || is.null(names(params)) || any(names(params) == "") || !all(vapply(params, valid, TRUE))) {
    .fail("type", paste0("params must be a named list of values or of \"FROM:TO:COUNT\" ranges, for example ",
                         "list(\"K@1\" = c(100, 200, 300)) or list(\"K@1\" = \"100:1000:5\")"), call)
  }
  params <- lapply(params, function(p) if (is.character(p)) p else as.numeric(p))
  seed <- .whole(seed, "seed", call, min = 0, max = 4294967295)
  .table(.vs_sweep(.source(model, call), params, as.numeric(seed), as.integer(.whole(workers, "workers", call, min = 0))))
}

vostrel_ensemble <- function(study, out = NULL, progress = NULL) {
  call <- sys.call()
  if (!is.character(study) || length(study) != 1 || is.na(study)) .fail("type", "study must be the path of a study description", call)
  if (!is.null(out) && (!is.character(out) || length(out) != 1 || is.na(out))) .fail("type", "out must be a folder's path", call)
  if (!is.null(progress) && !is.function(progress)) .fail("type", "progress must be a function or NULL", call)
  r <- .check(.vs_ensemble(path.expand(study), if (is.null(out)) "" else path.expand(out), progress))
  structure(c(list(folder = r$folder), r$tables), class = "vostrel_ensemble")
}

vostrel_sensitivity <- function(model, names = NULL, change = 0.1, seed = 1, workers = 0L) {
  call <- sys.call()
  if (!is.null(names) && (!is.character(names) || anyNA(names))) {
    .fail("type", "names must be a character vector or NULL", call)
  }
  .table(.vs_sensitivity(.source(model, call), as.character(names), .number(change, "change", call),
                         as.numeric(.whole(seed, "seed", call, min = 0, max = 4294967295)),
                         as.integer(.whole(workers, "workers", call, min = 0))))
}

# The dominant eigenvalue of each population's stage matrix (NA where it has none to analyse).
.lambdas <- function(model, populations) {
  vapply(seq_len(populations), function(p) tryCatch(vostrel_eigen(model, p)$lambda, vostrel_error = function(e) NA_real_), 0)
}

print.vostrel_model <- function(x, ...) {
  info <- .check(.vs_info(x))
  cat("Vostrel model", info$filename, "\n")
  if (nzchar(info$title)) cat(" ", info$title, "\n")
  cat(" ", length(info$populations), "population(s),", info$stages, "stage(s),",
      info$replications, "replications of", info$duration, "time steps\n")
  lambda <- .lambdas(x, length(info$populations))
  cat("  lambda of the stage matrices:", paste0(info$populations, " ", format(lambda, digits = 4), collapse = ", "), "\n")
  cat(" ", if (info$ready) "ready to run" else "cannot be run as it stands",
      if (info$has_results) "(holds results)" else "", "\n")
  invisible(x)
}

summary.vostrel_model <- function(object, ...) {
  info <- .check(.vs_info(object))
  populations <- data.frame(
    population = seq_along(info$populations), name = info$populations,
    initial_abundance = vapply(seq_along(info$populations), function(p) {
      format(vostrel_get(object, "initial_abundance", p))
    }, ""),
    carrying_capacity = vapply(seq_along(info$populations), function(p) {
      format(vostrel_get(object, "carrying_capacity", p))
    }, ""),
    lambda = .lambdas(object, length(info$populations)),
    stringsAsFactors = FALSE
  )
  structure(c(info, list(table = populations)), class = "summary.vostrel_model")
}

print.summary.vostrel_model <- function(x, ...) {
  cat("Vostrel model", x$filename, "\n")
  if (nzchar(x$title)) cat("Title:", x$title, "\n")
  cat("Replications:", x$replications, "  Duration:", x$duration, "  Stages:", x$stages, "\n")
  print(x$table, row.names = FALSE, digits = 4)
  if (length(x$messages)) cat("Messages:\n", paste0("  ", x$messages, "\n"), sep = "")
  invisible(x)
}

# A population's density dependence computed by an R function instead of the model's. The
# function gets one list (the arguments a user library gets) and returns the new stage matrix.
vostrel_set_density_dependence <- function(model, population, fun) {
  call <- sys.call()
  if (!is.null(fun) && !is.function(fun)) .fail("type", "fun must be a function or NULL", call)
  .check(.vs_set_density_dependence(.model(model, call), as.integer(.whole(population, "population", call)), fun))
  invisible(model)
}

# A raster key's value given as values: a numeric matrix placed by cell_size (and origin, crs,
# nodata), or a terra SpatRaster, which carries its own placing. NULL for any other value.
.raster_values <- function(value, key, place, call) {
  if (inherits(value, "SpatRaster")) {
    if (!requireNamespace("terra", quietly = TRUE)) .fail("type", paste0("vostrel_landscape(): ", key, ": a SpatRaster needs the terra package"), call)
    if (terra::nlyr(value) != 1) .fail("value", paste0("vostrel_landscape(): ", key, ": a SpatRaster of one layer is needed"), call)
    res <- terra::res(value)
    if (!isTRUE(all.equal(res[1], res[2]))) {
      .fail("value", paste0("vostrel_landscape(): ", key, ": square cells are needed, not ", res[1], " x ", res[2]), call)
    }
    e <- as.vector(terra::ext(value))
    m <- terra::as.matrix(value, wide = TRUE)
    return(list(values = as.numeric(t(m)), rows = nrow(m), columns = ncol(m), cell_size = res[1],
                origin = c(e[["xmin"]], e[["ymin"]]), crs = terra::crs(value), nodata = NA_real_))
  }
  if (!is.matrix(value)) return(NULL)
  if (!is.numeric(value) && !is.logical(value)) {
    .fail("type", paste0("vostrel_landscape(): ", key, ": the matrix must hold numbers"), call)
  }
  c(list(values = as.numeric(t(value)), rows = nrow(value), columns = ncol(value)), place)
}

vostrel_landscape <- function(description = NULL, ..., out = NULL) {
  call <- sys.call()
  if (!is.null(description) && (!is.character(description) || length(description) != 1 || is.na(description))) {
    .fail("type", "vostrel_landscape(): description must be the path of a landscape description or NULL", call)
  }
  if (!is.null(out) && (!is.character(out) || length(out) != 1 || is.na(out))) {
    .fail("type", "vostrel_landscape(): out must be a folder's path or NULL", call)
  }
  keys <- list(...)
  if (length(keys) && (is.null(names(keys)) || any(names(keys) == ""))) {
    .fail("type", "vostrel_landscape(): every key must be named, as in threshold = 0.4", call)
  }
  placing <- c("cell_size", "origin", "crs", "nodata")
  given <- intersect(placing, names(keys))
  place <- list(cell_size = NA_real_, origin = c(0, 0), crs = "", nodata = NA_real_)
  if (!is.null(keys$cell_size)) place$cell_size <- .number(keys$cell_size, "vostrel_landscape(): cell_size", call)
  if (!is.null(keys$origin)) {
    if (!is.numeric(keys$origin) || length(keys$origin) != 2 || anyNA(keys$origin)) {
      .fail("type", "vostrel_landscape(): origin must be c(x, y), the lower-left corner of the matrices", call)
    }
    place$origin <- as.numeric(keys$origin)
  }
  if (!is.null(keys$crs)) place$crs <- .string(keys$crs, "vostrel_landscape(): crs", call)
  if (!is.null(keys$nodata)) place$nodata <- .number(keys$nodata, "vostrel_landscape(): nodata", call)
  keys[given] <- NULL
  rasters <- list()
  for (key in names(keys)) {
    r <- .raster_values(keys[[key]], key, place, call)
    if (!is.null(r)) {
      rasters[[key]] <- r
      keys[key] <- NULL
    } else if (is.character(keys[[key]]) && length(keys[[key]]) == 1 && !is.na(keys[[key]])) {
      keys[[key]] <- path.expand(keys[[key]])
    }
  }
  if (length(given) && !length(rasters)) {
    .fail("type", paste0("vostrel_landscape(): ", given[1], " places matrices on the map, and no key is a matrix"), call)
  }
  made <- .check(.vs_landscape(if (is.null(description)) "" else path.expand(description), keys, rasters,
                               if (is.null(out)) "" else path.expand(out)))
  made
}
