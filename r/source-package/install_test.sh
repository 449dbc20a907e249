#!/bin/sh
# What a user with R, Rcpp and a compiler does with the source package alone: installs it into a
# fresh library (no build tree, no Vostrel variables) and runs an example model it ships.
#   install_test.sh vostrel_X.Y.Z.tar.gz
# MAKEFLAGS (say -j2) speeds the compilation up.
set -eu
tarball=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/library" "$scratch/home"
cd "$scratch"
run() { env -u VOSTREL_SOURCE_DIR -u VOSTREL_BUILD_DIR HOME="$scratch/home" R_LIBS="$scratch/library" "$@"; }
run R CMD INSTALL --library="$scratch/library" "$tarball"
run Rscript -e '
library(vostrel)
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 100)
r <- vostrel_run(model, seed = 7)
stopifnot(r$replications == 100, nrow(r$trajectory) > 1, all(r$trajectory$mean >= 0),
          identical(r$trajectory, vostrel_run(model, seed = 7)$trajectory))
stopifnot(nrow(vostrel_matrix(vostrel_load(system.file("examples", "metapopulation_dispersal.mp",
                                                       package = "vostrel")), "dispersal")) > 1)
# The landscape call where configure found GDAL, else its refusal saying why.
gdal <- nzchar(Sys.which("gdal-config"))
made <- tryCatch(vostrel_landscape(template = path, suitability = matrix(c(0.9, 0.9, 0, 0.5), 2, byrow = TRUE),
                                   cell_size = 10, threshold = 0.4, carrying_capacity = list(density = 100),
                                   initial_abundance = list(fraction_of_K = 0.5), out = tempfile()),
                 vostrel_run_error = function(e) e)
if (gdal) stopifnot(identical(made$patches$K, 230L)) else
  stopifnot(inherits(made, "vostrel_run_error"), grepl("built without GDAL", conditionMessage(made)))
cat("vostrel", as.character(packageVersion("vostrel")), "from the source package: example run of",
    r$replications, "replications\n")'
