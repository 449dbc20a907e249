#!/usr/bin/env bash
# The Debian packages from a configured build folder (cmake/packaging.cmake): builds what they
# hold (the target packaged) and them with CPack, checks their fields, dependencies and
# contents, unpacks them and checks with ldd that every binary finds its libraries, that the R
# package's shared object neither writes to the C streams nor ends the process, and that the
# headless vostrel hands a window request to vostrel-desktop. As root (and unless
# VOSTREL_PACKAGE_INSTALL=0) it then installs them with apt: first the command-line package
# alone (a batch, no Qt anywhere in its dependencies, the manual page), then the others (the
# module in the system Python, an example model run in R, the menu entry, the MIME type, the
# manual pages); last it removes them all and compares a listing of the whole file system with
# the one taken before.
#   tests/package/test_package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
here=$(dirname "$0")
source "$here/package_support.sh"
trap cleanup EXIT

cache() { sed -n "s/^$1:BOOL=//p" "$build/CMakeCache.txt"; }
version=$(sed -n 's/^project(Vostrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
packages=(vostrel)
[ "$(cache VOSTREL_GUI)" = ON ] && packages+=(vostrel-desktop)
[ "$(cache VOSTREL_MPI)" = ON ] && packages+=(vostrel-mpi)
[ "$(cache VOSTREL_PYTHON)" = ON ] && packages+=(python3-vostrel)
# Where R and Rcpp are Debian's (r/CMakeLists.txt).
grep -q '^set(CPACK_DEBIAN_R_PACKAGE_NAME "r-cran-vostrel")' "$build/CPackConfig.cmake" && packages+=(r-cran-vostrel)

step "building what the packages hold"
cmake --build "$build" -j "$(nproc)" --target packaged >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log"; fail "build"; }
step "building the packages: ${packages[*]}"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
declare -A deb
for p in "${packages[@]}"; do
  deb[$p]=$(ls "$work"/out/"${p}"_"$version"_*.deb 2>/dev/null | head -n 1)
  [ -n "${deb[$p]}" ] || fail "no ${p}_${version}_*.deb in $work/out"
done
extra=$(ls "$work"/out/*.deb | grep -v -F -f <(for p in "${packages[@]}"; do echo "/${p}_"; done) || true)
[ -z "$extra" ] || fail "unexpected packages: $extra"

step "fields and documentation of every package"
for p in "${packages[@]}"; do
  [ "$(field "${deb[$p]}" Package)" = "$p" ] || fail "$p: Package $(field "${deb[$p]}" Package)"
  [ "$(field "${deb[$p]}" Version)" = "$version" ] || fail "$p: Version $(field "${deb[$p]}" Version), project $version"
  [ -n "$(field "${deb[$p]}" Maintainer)" ] || fail "$p: no Maintainer"
  contents "$p" >"$work/$p.contents"
  has "$p" "usr/share/doc/$p/copyright" "usr/share/doc/$p/changelog.gz"
  # (Outputs are read whole before grep -q: its early exit would fail the pipe under pipefail.)
  copyright=$(dpkg-deb --fsys-tarfile "${deb[$p]}" | tar -xO "./usr/share/doc/$p/copyright")
  head -n 1 <<<"$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$p: the copyright file is not machine-readable"
  top=$(dpkg-deb --fsys-tarfile "${deb[$p]}" | tar -xO "./usr/share/doc/$p/changelog.gz" | gzip -dc | head -n 1)
  [[ "$top" == "vostrel ($version) "* ]] || fail "$p: the changelog starts with '$top', not version $version"
  grep -q 'CMakeLists.txt\|/tests/\|bench' "$work/$p.contents" && fail "$p: build files in the package"
done

step "contents and dependencies"
has vostrel usr/bin/vostrel usr/include/vostrel_user_dd.h usr/share/doc/vostrel/README.md \
  usr/share/vostrel/examples/single_population.mp usr/share/vostrel/examples/README.md \
  usr/share/vostrel/examples/user_dd/ricker.c usr/share/vostrel/examples/user_dd/ricker.mp \
  usr/share/vostrel/examples/user_dd/ricker.so
# The library itself, not a link: a copy of the examples folder must keep it.
grep -q 'usr/share/vostrel/examples/user_dd/ricker.so ->' <<<"$(dpkg-deb --contents "${deb[vostrel]}")" &&
  fail "vostrel: the example library is a link"
if [ "$(cache VOSTREL_DOCS)" = ON ]; then
  has vostrel usr/share/doc/vostrel/index.html usr/share/doc/vostrel/model_dialogs.html \
    usr/share/doc/vostrel/warnings.html usr/share/man/man1/vostrel.1.gz
  if [ -d /usr/share/javascript/sphinxdoc ]; then
    # Debian's copies of the guide's JavaScript libraries, not the package's own.
    depends_on vostrel libjs-sphinxdoc
    listing=$(dpkg-deb --contents "${deb[vostrel]}")
    grep -q '_static/jquery.js -> ../../../javascript/sphinxdoc/1.0/jquery.js' <<<"$listing" ||
      fail "vostrel: the guide's jquery.js is no link to libjs-sphinxdoc's"
  fi
fi
depends=$(field "${deb[vostrel]}" Depends)
[[ "$depends" == *libc6* ]] || fail "vostrel: Depends not computed: $depends"
[[ "$depends" == *qt* ]] && fail "vostrel depends on Qt: $depends"
programs=$(grep '^usr/bin/.' "$work/vostrel.contents" || true)
# The landscape tool is a program of its own (it links GDAL, which vostrel's every run should not
# load); vostrel --landscape hands over to it.
[ "$programs" = "usr/bin/vostrel
usr/bin/vostrel-landscape" ] || fail "vostrel holds other programs: $programs"
if [ -n "${deb[vostrel-desktop]:-}" ]; then
  has vostrel-desktop usr/bin/vostrel-desktop usr/share/applications/vostrel.desktop \
    usr/share/icons/hicolor/scalable/apps/vostrel.svg usr/share/mime/packages/vostrel-model.xml
  depends_on vostrel-desktop "vostrel (= $version)" libqt6widgets6
fi
if [ -n "${deb[vostrel-mpi]:-}" ]; then
  has vostrel-mpi usr/bin/vostrel-mpi
  depends_on vostrel-mpi openmpi-bin libopenmpi
fi
if [ "$(cache VOSTREL_DOCS)" = ON ]; then
  for p in vostrel-desktop vostrel-mpi; do
    [ -z "${deb[$p]:-}" ] || has "$p" "usr/share/man/man1/$p.1.gz"
  done
fi
if [ -n "${deb[r-cran-vostrel]:-}" ]; then
  site=usr/lib/R/site-library/vostrel
  has r-cran-vostrel $site/DESCRIPTION $site/NAMESPACE $site/libs/vostrel.so $site/help/vostrel.rdb \
    $site/examples/single_population.mp $site/examples/metapopulation_dispersal.mp
  [ "$(field "${deb[r-cran-vostrel]}" Section)" = gnu-r ] || fail "r-cran-vostrel is not in section gnu-r"
  r_api=$(dpkg-query -W -f='${Provides}' r-base-core | grep -o 'r-api-[0-9.]*' || true)
  depends_on r-cran-vostrel "r-base-core (>= $(dpkg-query -W -f='${Version}' r-base-core))" r-cran-rcpp libc6 \
    ${r_api:+"$r_api"}
  # The bundled JSON headers are compiled into the shared object.
  copyright=$(dpkg-deb --fsys-tarfile "${deb[r-cran-vostrel]}" | tar -xO ./usr/share/doc/r-cran-vostrel/copyright)
  grep -q '^Files: src/core/third_party/nlohmann/\*' <<<"$copyright" ||
    fail "r-cran-vostrel: the copyright file names no JSON headers"
fi
if [ -n "${deb[python3-vostrel]:-}" ]; then
  grep -qx 'usr/lib/python3/dist-packages/vostrel\.cpython-.*\.so' "$work/python3-vostrel.contents" ||
    fail "python3-vostrel: no module in usr/lib/python3/dist-packages"
  depends_on python3-vostrel python3-numpy "python3 (>="
  [ "$(field "${deb[python3-vostrel]}" Suggests)" = "python3-pandas, python3-matplotlib, python3-cairosvg" ] ||
    fail "python3-vostrel does not suggest pandas, matplotlib and cairosvg (charts saved as PNG)"
fi

step "unpacked: every binary finds its libraries"
root="$work/root"
for p in "${packages[@]}"; do dpkg -x "${deb[$p]}" "$root"; done
elves=0
while IFS= read -r -d '' f; do
  if head -c 4 "$f" | grep -q 'ELF'; then
    elves=$((elves + 1))
    # R's own library lies in R's folder, which R puts on the library path of its packages.
    libpath=
    [[ "$f" == "$root/usr/lib/R/"* ]] && libpath=/usr/lib/R/lib
    missing=$(LD_LIBRARY_PATH=$libpath ldd "$f" 2>&1 | grep 'not found' || true)
    [ -z "$missing" ] || fail "$f: $missing"
  fi
done < <(find "$root" -type f -print0)
[ "$elves" -ge 2 ] || fail "only $elves binaries found"
[ "$("$root/usr/bin/vostrel" --version)" = "vostrel $version" ] || fail "unpacked vostrel --version"
if [ -n "${deb[r-cran-vostrel]:-}" ]; then
  # R's package check refuses these in compiled code: the engine's console goes to R instead.
  refused=$(nm -D -u "$root/usr/lib/R/site-library/vostrel/libs/vostrel.so" |
            grep -E ' (exit|_exit|_Exit|abort|stderr|stdout|printf|puts|putchar|vprintf)(@|$)' || true)
  [ -z "$refused" ] || fail "the R package's shared object refers to: $refused"
fi

step "vostrel hands a window request to vostrel-desktop beside it"
launch="$work/launch"
mkdir -p "$launch"
cp "$root/usr/bin/vostrel" "$launch/"
rc=0
HOME="$work" "$launch/vostrel" model.mp >/dev/null 2>"$work/launch.err" || rc=$?
[ "$rc" = 2 ] || fail "without vostrel-desktop: exit code $rc, not 2"
grep -q 'apt install vostrel-desktop' "$work/launch.err" || fail "no word of vostrel-desktop: $(cat "$work/launch.err")"
printf '#!/bin/sh\nprintf "%%s|" "$@" >"%s/args"\n' "$launch" >"$launch/vostrel-desktop"
chmod +x "$launch/vostrel-desktop"
HOME="$work" "$launch/vostrel" model.mp || fail "vostrel did not start vostrel-desktop"
[ "$(cat "$launch/args")" = "model.mp|" ] || fail "vostrel-desktop got: $(cat "$launch/args")"

if [ "$(id -u)" != 0 ] || [ "${VOSTREL_PACKAGE_INSTALL:-1}" = 0 ]; then
  echo "not root (or VOSTREL_PACKAGE_INSTALL=0): installing is not tried"
  echo "package checks passed"
  exit 0
fi
for p in "${packages[@]}"; do
  if dpkg -s "$p" >/dev/null 2>&1; then
    echo "$p is installed already; it is left alone and installing is not tried"
    echo "package checks passed"
    exit 0
  fi
done

step "listing the file system before installing"
list_files >"$work/files.before"
installed_packages >"$work/packages.before"

step "installing the command-line package alone"
install_debs "${deb[vostrel]}"
[ "$(command -v vostrel)" = /usr/bin/vostrel ] || fail "vostrel is not on the PATH"
[ "$(vostrel --version)" = "vostrel $version" ] || fail "vostrel --version"
dpkg -s vostrel-desktop >/dev/null 2>&1 && fail "vostrel-desktop came with vostrel"
ldd /usr/bin/vostrel | grep -i 'qt' && fail "vostrel loads Qt"
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
          --no-enhances vostrel | grep -v '^ ' | sort -u)
grep -i 'qt' <<<"$closure" && fail "vostrel depends on Qt through the packages above"

step "a batch of an installed example, with the command-line package alone"
# As a user would run it: not as root, who could write into /usr.
home="$work/home"
mkdir -p "$home/run"
cp /usr/share/vostrel/examples/single_population.mp "$home/run/"
chmod 755 "$work"
chown -R nobody "$home"
as_user vostrel "$home/run/single_population.mp" -RUN=YES -DAT="$home/run" || fail "batch run of the installed example"
# The debug settings of a program in a system folder go to the user's configuration folder.
[ -e /usr/bin/Debug.ini ] && fail "the program wrote /usr/bin/Debug.ini"
[ -f "$home/.config/Tessaly/Debug.ini" ] || fail "no Debug.ini in the user's configuration folder"
grep -q 'Completed ' "$home/run/VostBat.REC" || fail "the batch record has no Completed line"
grep -q 'Simulation results' "$home/run/single_population.mp" || fail "the model was not saved with results"
# A copy of the examples, as a user makes one to work in, finds its user library.
as_user cp -r /usr/share/vostrel/examples "$home/ex"
as_user vostrel "$home/ex/user_dd/ricker.mp" --check --allow-library >"$work/copy.out" 2>&1 ||
  fail "the copied example's user library: $(cat "$work/copy.out")"
rc=0
as_user vostrel >/dev/null 2>"$work/nodesktop.err" || rc=$?
[ "$rc" = 2 ] && grep -q 'vostrel-desktop' "$work/nodesktop.err" ||
  fail "a window asked of vostrel alone: exit code $rc, $(cat "$work/nodesktop.err")"
if [ "$(cache VOSTREL_DOCS)" = ON ]; then
  [ "$(man -w vostrel)" = /usr/share/man/man1/vostrel.1.gz ] || fail "man vostrel does not find the manual page"
  page=$(MANPAGER=cat man vostrel 2>/dev/null)
  grep -q -- '-RUN' <<<"$page" || fail "man vostrel shows no -RUN option"
fi

others=()
for p in "${packages[@]}"; do [ "$p" = vostrel ] || others+=("${deb[$p]}"); done
if [ ${#others[@]} -gt 0 ]; then
  step "installing the others"
  install_debs "${others[@]}"
fi
step "every symbolic link of the packages leads to a file (the guide's scripts to libjs-sphinxdoc's)"
for p in "${packages[@]}"; do
  broken=$(dpkg -L "$p" | while IFS= read -r f; do [ -L "$f" ] && [ ! -e "$f" ] && echo "$f"; done || true)
  [ -z "$broken" ] || fail "$p: broken links: $broken"
done
if [ -n "${deb[python3-vostrel]:-}" ]; then
  step "the module in the system Python"
  module=$(cd "$home" && as_user /usr/bin/python3 -c 'import vostrel; print(vostrel.__file__)')
  [[ "$module" == /usr/lib/python3/dist-packages/vostrel.* ]] || fail "import vostrel found $module"
fi
if [ -n "${deb[r-cran-vostrel]:-}" ]; then
  step "an example model the R package ships, run in R"
  out=$(cd "$home" && as_user Rscript -e '
    library(vostrel)
    stopifnot(find.package("vostrel") == "/usr/lib/R/site-library/vostrel")
    model <- vostrel_load(system.file("examples", "single_population.mp", package = "vostrel"))
    vostrel_set(model, "replications", value = 50)
    r <- vostrel_run(model, seed = 3)
    stopifnot(r$replications == 50, nrow(r$trajectory) > 1, all(r$trajectory$mean >= 0))
    cat("R example run:", r$replications, "replications\n")' 2>&1) || fail "the R package: $out"
  grep -q 'R example run: 50 replications' <<<"$out" || fail "the R package: $out"
fi
if [ "$(cache VOSTREL_DOCS)" = ON ]; then
  for p in vostrel-desktop vostrel-mpi; do
    [ -n "${deb[$p]:-}" ] || continue
    [ "$(man -w "$p")" = "/usr/share/man/man1/$p.1.gz" ] || fail "man $p does not find the manual page"
    page=$(MANPAGER=cat man "$p" 2>/dev/null)
    grep -q 'EXIT STATUS' <<<"$page" || fail "man $p shows no exit status: $page"
  done
fi
if [ -n "${deb[vostrel-desktop]:-}" ]; then
  step "desktop menu and MIME type"
  [ "$(vostrel-desktop --version)" = "vostrel $version" ] || fail "vostrel-desktop --version"
  desktop-file-validate /usr/share/applications/vostrel.desktop || fail "desktop-file-validate"
  [ -f /usr/share/mime/application/x-vostrel-model.xml ] || fail "the MIME database does not know the model type"
  default=$(XDG_DATA_DIRS=/usr/share HOME="$home" xdg-mime query default application/x-vostrel-model)
  [ "$default" = vostrel.desktop ] || fail "models open with '$default', not vostrel.desktop"
fi
if [ -n "${deb[vostrel-mpi]:-}" ]; then
  step "vostrel-mpi"
  libraries=$(ldd /usr/bin/vostrel-mpi)
  grep -q libmpi <<<"$libraries" || fail "vostrel-mpi does not load MPI"
fi

step "removing everything"
remove_installed
list_files >"$work/files.after"
if ! diff "$work/files.before" "$work/files.after" >"$work/files.diff"; then
  cat "$work/files.diff"
  fail "the file system differs after removing the packages (above: < gone, > left behind)"
fi
echo "package checks passed"
