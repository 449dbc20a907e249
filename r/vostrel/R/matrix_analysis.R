# The matrix analysis of a projection matrix, or of a population of a model.

.square_matrix <- function(x, name) {
  if (!is.numeric(x) || !is.matrix(x)) {
    stop(structure(class = c("vostrel_value_error", "vostrel_error", "error", "condition"),
                   list(message = paste0(name, " must be a numeric matrix"), call = sys.call(-1))))
  }
  storage.mode(x) <- "double"
  x
}

vostrel_analyse <- function(x, population = 1, fecundity = NULL, start = NULL, ltre = NULL, step = 1,
                            ltre_step = NULL) {
  if (inherits(x, "vostrel_model")) {
    other <- if (is.null(ltre)) 0L else as.integer(ltre)
    other_step <- if (is.null(ltre_step)) 0L else as.integer(ltre_step)
    return(.analysis(.check(.vs_analyse_population(x, as.integer(population), other, as.integer(step), other_step))))
  }
  x <- .square_matrix(x, "matrix")
  if (!is.null(fecundity)) fecundity <- .square_matrix(fecundity, "fecundity")
  if (!is.null(ltre)) ltre <- .square_matrix(ltre, "ltre")
  start <- if (is.null(start)) numeric(0) else as.numeric(start)
  .analysis(.check(.vs_analyse_matrix(x, fecundity, start, ltre)))
}

.analysis <- function(a) structure(a, class = "vostrel_analysis")
