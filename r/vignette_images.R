# Draws the pictures of the R page of the user guide (docs/r.rst) into docs/vignette_images/:
# the figures of the fen skink vignette, at the size the guide shows them. Run by hand from the
# source tree after building the package, and commit the pictures:
#   R_LIBS=build/r-library Rscript r/vignette_images.R
library(vostrel)
out <- file.path("docs", "vignette_images")
if (!dir.exists(out)) stop("run this from the top of the source tree (docs/vignette_images is not here)")
folder <- file.path(tempdir(), "fen-skink")
dir.create(folder, showWarnings = FALSE)
invisible(file.copy(file.path("examples", c("fen_skink.mp", "study.json", "counts.csv")), folder, overwrite = TRUE))

model <- vostrel_load(file.path(folder, "fen_skink.mp"))
vostrel_set(model, "replications", value = 300)
results <- vostrel_run(model, seed = 1)
rate <- vostrel_get(model, "management_amount", 1)
doubled <- vostrel_copy(model)
vostrel_set(doubled, "management_amount", 1, value = 2 * rate)
more <- vostrel_run(doubled, seed = 1)
labels <- c(paste0(100 * rate, "% collected"), paste0(200 * rate, "% collected"))

study <- readLines(file.path(folder, "study.json"))
study <- sub('"samples": [0-9]+', '"samples": 40', study)
study <- sub('"replications": [0-9]+', '"replications": 40', study)
study <- sub('"accept": [0-9.]+', '"accept": 0.25', study)
writeLines(study, file.path(folder, "small-study.json"))
ensemble <- vostrel_ensemble(file.path(folder, "small-study.json"))

picture <- function(name, draw) {
  grDevices::png(file.path(out, name), width = 720, height = 460, res = 96)
  on.exit(grDevices::dev.off())
  draw()
}
picture("r-trajectories.png", function() vostrel_plot(list(results, more), "trajectory", labels = labels))
picture("r-extinction-risk.png", function() vostrel_plot(list(results, more), "interval_extinction", labels = labels))
picture("r-prcc.png", function() plot(ensemble, kind = "prcc"))
picture("r-elasticities.png", function() plot(vostrel_analyse(model, population = 1), kind = "elasticities"))
vostrel_save(vostrel_chart(results, "TerminalExtinctionRisk"), file.path(out, "r-chart.png"), width = 720)
cat("pictures written to", out, "\n")
