# The program's own charts (the SVG documents `vostrel --chart` writes) as R objects that show
# in RStudio's viewer, in a browser and inline in knitr documents, and save as SVG or PNG.

vostrel_chart <- function(x, kind, index = NULL, stage = NULL, element = NULL) {
  call <- sys.call()
  model <- if (inherits(x, "vostrel_results")) attr(x, "model") else x
  if (!inherits(model, "vostrel_model")) .fail("type", "x must be a model from vostrel_load() or results from vostrel_run()", call)
  kind <- .string(kind, "kind", call)
  if (!is.null(index)) index <- .whole(index, "index", call, min = 0)
  if (!is.null(stage)) stage <- .whole(stage, "stage", call, min = 1)
  if (!is.null(element) && (!is.numeric(element) || length(element) != 2 || anyNA(element) || any(element != round(element)))) {
    .fail("type", "element must be c(row, column), two whole numbers", call)
  }
  svg <- .check(.vs_chart(model, kind, if (is.null(index)) -1L else as.integer(index),
                          if (is.null(stage)) 0L else as.integer(stage),
                          if (is.null(element)) integer(0) else as.integer(element)))
  structure(list(svg = svg, kind = kind, index = index, stage = stage, element = element), class = "vostrel_chart")
}

# The kinds vostrel_chart() draws: their codes, titles and whether they need a run's results.
vostrel_chart_kinds <- function() .vs_chart_kinds()

.chart_description <- function(x) {
  paste0("Vostrel chart ", x$kind, if (!is.null(x$index)) paste0(" (index ", x$index, ")"), ": an SVG document of ",
         nchar(x$svg, type = "bytes"), " bytes; vostrel_save(chart, \"chart.svg\") or \"chart.png\" writes it")
}

# Interactively the chart opens in RStudio's viewer (or the browser); otherwise a line says what
# it is.
print.vostrel_chart <- function(x, ...) {
  if (!interactive()) {
    cat(.chart_description(x), "\n")
    return(invisible(x))
  }
  folder <- tempfile("vostrel-chart-")
  dir.create(folder)
  page <- file.path(folder, "chart.html")
  writeLines(c("<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>", x$kind, "</title></head><body>",
               x$svg, "</body></html>"), page, useBytes = TRUE)
  viewer <- getOption("viewer")
  if (is.function(viewer)) viewer(page) else utils::browseURL(page)
  invisible(x)
}

# Inline, as raw HTML that pandoc passes through untouched.
knit_print.vostrel_chart <- function(x, ...) knitr::asis_output(paste0("\n\n```{=html}\n", .inline_svg(x$svg), "\n```\n\n"))

# The SVG without its XML declaration (no place for it inside an HTML page), scaled to the
# page's width by its view box.
.inline_svg <- function(svg) {
  svg <- sub("^\\s*<\\?xml[^>]*\\?>\\s*", "", svg)
  sub("<svg([^>]*) width=\"[^\"]*\" height=\"[^\"]*\"", "<svg\\1 style=\"width: 100%; height: auto\"", svg)
}

.save_chart <- function(chart, path, width, call) {
  path <- path.expand(.string(path, "path", call))
  extension <- tolower(tools::file_ext(path))
  if (extension == "svg") {
    writeLines(chart$svg, path, sep = "", useBytes = TRUE)
  } else if (extension == "png") {
    .need("rsvg", "Saving a chart as PNG", call)
    rsvg::rsvg_png(charToRaw(chart$svg), path, width = width)
  } else {
    .fail("value", paste0("a chart is saved as .svg or .png, not \"", basename(path), "\""), call)
  }
  invisible(chart)
}
