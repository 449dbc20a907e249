#!/bin/sh
# Builds the package with its vignette as `R CMD build` does (installing it against the build's
# engine library, running the vignette's code, knitting it to HTML) and checks that the HTML is
# in the tarball. Skipped (exit 77) where knitr, rmarkdown or pandoc are missing.
#   vignette_test.sh R RSCRIPT PACKAGE_DIR
set -eu
R=$1 RSCRIPT=$2 PACKAGE=$3
if ! "$RSCRIPT" -e 'ok <- all(vapply(c("knitr", "rmarkdown"), requireNamespace, TRUE, quietly = TRUE)) &&
                   rmarkdown::pandoc_available(); quit(status = if (ok) 0 else 1)' >/dev/null 2>&1; then
  echo "Skipped: building the vignette needs the R packages knitr and rmarkdown and pandoc" \
       "(Debian: r-cran-knitr r-cran-rmarkdown pandoc)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$R" CMD build --no-manual "$PACKAGE"
tarball=$(ls vostrel_*.tar.gz)
tar tzf "$tarball" | grep -qx 'vostrel/inst/doc/fen-skink.html' || {
  echo "the tarball $tarball holds no built vignette (vostrel/inst/doc/fen-skink.html)"
  exit 1
}
echo "built the vignette into $tarball"
