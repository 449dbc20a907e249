#!/usr/bin/env bash
# Developer entry point: installs what is missing (Debian packages), builds, and runs.
#   ./dev.sh run     build the program (vostrel) and run the example model
#   ./dev.sh test    build everything and run the whole test suite
#   ./dev.sh build   build everything
#   ./dev.sh fuzz [SECONDS]  build the fuzz targets (clang) and run each briefly
#   ./dev.sh package build what the Debian packages hold, and the packages (build/*.deb)
#   ./dev.sh screenshots  renew the user guide's pictures (docs/images) from the desktop program
# Environment: BUILD_DIR (default build), BUILD_TYPE (default Release), CMAKE_ARGS (extra).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake make pkg-config ccache python3
          libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libgdal-dev
          qt6-base-dev
          libopenmpi-dev openmpi-bin
          dpkg-dev fakeroot desktop-file-utils xdg-utils shared-mime-info
          python3-dev python3-pybind11 python3-numpy python3-pytest python3-build python3-venv python3-pandas
          python3-sphinx)
# The R package's build and tests (and the package r-cran-vostrel), installed for the test and
# package paths only and without recommended packages; knitr, rmarkdown and pandoc build its
# vignette, ggplot2 and rsvg serve its plots and PNG charts, qpdf and devscripts (checkbashisms)
# its CRAN check.
R_PACKAGES=(r-base-core r-cran-rcpp r-cran-testthat
            r-cran-knitr r-cran-rmarkdown pandoc r-cran-ggplot2 r-cran-rsvg qpdf devscripts)
# The screenshots' font and toolbar icons: the offscreen platform draws with the fonts fontconfig
# finds and the icon theme the program falls back on.
SCREENSHOT_PACKAGES=(fonts-dejavu-core adwaita-icon-theme)
# The fuzz targets' compiler and runtime (./dev.sh fuzz).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The Python module's plots and the notebook test (Python.Notebook runs examples/notebooks with
# jupyter nbconvert; cairosvg saves charts as PNG), for the test path, without recommended
# packages (pandoc, Tk).
NOTEBOOK_PACKAGES=(python3-matplotlib python3-cairosvg jupyter-nbconvert python3-ipykernel)
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
JOBS=$(nproc 2>/dev/null || echo 2)

# install_deps [APT-GET INSTALL OPTION...] [-- PACKAGE...]: the packages (default PACKAGES) that
# are missing.
install_deps() {
  local options=() wanted=("${PACKAGES[@]}") missing=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift && wanted=("$@")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${options[@]}" "${missing[@]}"
}

# build [TARGET...]: configures, then builds the targets (default: everything, tests and
# benchmarks included).
build() {
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-} >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" "${targets[@]}"
}

case "${1:-}" in
  run)
    install_deps && build vostrel
    quick="$PWD/$BUILD_DIR/quickstart"
    mkdir -p "$quick"
    cp examples/single_population.mp "$quick/"
    rc=0
    "$BUILD_DIR/bin/vostrel" "$quick/single_population.mp" -RUN=YES -TEX -CHARTS=svg -TIME=YES -DAT="$quick" || rc=$?
    echo
    echo "Batch run of examples/single_population.mp finished (exit code $rc)."
    echo "  model with its results: $quick/single_population.mp"
    echo "  batch record:           $quick/VostBat.REC"
    echo "  text result files:      $quick/*.txt"
    echo "  charts (SVG):           $quick/*.svg  (open them in a web browser)"
    echo
    tail -n 12 "$quick/VostBat.REC" || true
    exit $rc
    ;;
  test)
    install_deps && install_deps --no-install-recommends -- "${R_PACKAGES[@]}" &&
      install_deps --no-install-recommends -- "${NOTEBOOK_PACKAGES[@]}" && build
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
    ;;
  build)
    install_deps && build
    ;;
  fuzz)
    install_deps -- "${FUZZ_PACKAGES[@]}"
    ./fuzz/run_fuzzers.sh "${2:-5}"
    ;;
  package)
    # Every package: the MPI program, the guide and the R package are on whatever the defaults say.
    CMAKE_ARGS="-DVOSTREL_MPI=ON -DVOSTREL_DOCS=ON -DVOSTREL_R=ON ${CMAKE_ARGS:-}"
    install_deps && install_deps --no-install-recommends -- "${R_PACKAGES[@]}" && build packaged
    (cd "$BUILD_DIR" && cpack -G DEB)
    ;;
  screenshots)
    # The program builds the tutorial's model in the dialogs, runs it, on the offscreen platform
    # with settings of its own (never the user's), and photographs every window the tutorial
    # shows; the model it saves must be examples/fen_skink.mp (Docs.TutorialModel).
    install_deps && install_deps -- "${SCREENSHOT_PACKAGES[@]}" && build vostrel-screenshots
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    python3 docs/screenshots/make_landscape.py examples/fen_skink.mp 500 "$work/landscape.mp"
    HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
      "$BUILD_DIR/bin/vostrel-screenshots" docs/images "$work/model" "$work/landscape.mp"
    cmp "$work/model/fen_skink.mp" examples/fen_skink.mp ||
      { echo "dev.sh: the tutorial's steps no longer build examples/fen_skink.mp" >&2; exit 1; }
    ;;
  deps)
    install_deps
    ;;
  *)
    echo "usage: $0 run|test|build|package|screenshots|fuzz|deps" >&2
    exit 2
    ;;
esac
