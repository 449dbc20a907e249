#!/usr/bin/env bash
# The Debian package from a configured and built build folder: builds it with CPack, checks its
# fields and contents, unpacks it into a temporary root and checks with ldd that every binary
# in it finds its libraries, and runs the unpacked program. As root (and unless
# VOSTREL_PACKAGE_INSTALL=0) it then installs the package for real: vostrel on the PATH, a batch
# of an installed example, the menu entry valid, models opened with the program by MIME type,
# and removing the package leaves none of its files and no registration behind.
#   tests/package/test_package.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then dpkg -r vostrel >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "building the package"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/vostrel_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no vostrel_*.deb in $work/out"
echo "$deb"

step "fields"
version=$(sed -n 's/^project(Vostrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vostrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# (Captured first: grep -q ends early, and with pipefail a pipe into it may fail.)
depends=$(field Depends)
[[ "$depends" == *libc6* ]] || fail "Depends not computed: $depends"
description=$(field Description)
[[ "$description" == *"metapopulation viability"* ]] || fail "Description: $description"

step "contents"
gui=$(sed -n 's/^VOSTREL_GUI:BOOL=//p' "$build/CMakeCache.txt")
expected=(usr/bin/vostrel usr/include/vostrel_user_dd.h
          usr/share/vostrel/examples/single_population.mp usr/share/vostrel/examples/README.md
          usr/share/vostrel/examples/user_dd/ricker.c usr/share/vostrel/examples/user_dd/ricker.mp
          usr/share/vostrel/examples/user_dd/ricker.so)
if [ "$gui" = ON ]; then
  expected+=(usr/share/applications/vostrel.desktop usr/share/icons/hicolor/scalable/apps/vostrel.svg
             usr/share/mime/packages/vostrel-model.xml)
fi
if grep -q '^VOSTREL_DOCS:BOOL=ON' "$build/CMakeCache.txt"; then
  expected+=(usr/share/doc/vostrel/index.html usr/share/doc/vostrel/model_dialogs.html
             usr/share/doc/vostrel/warnings.html usr/share/man/man1/vostrel.1.gz)
fi
if grep -q '^VOSTREL_MPI:BOOL=ON' "$build/CMakeCache.txt"; then expected+=(usr/bin/vostrel-mpi); fi
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
for f in "${expected[@]}"; do grep -qx "$f" "$work/contents" || fail "$f is not in the package"; done
grep -q 'CMakeLists.txt\|/tests/\|bench' "$work/contents" && fail "build files in the package"

step "unpacked: every binary finds its libraries"
root="$work/root"
dpkg -x "$deb" "$root"
elves=0
while IFS= read -r -d '' f; do
  if head -c 4 "$f" | grep -q 'ELF'; then
    elves=$((elves + 1))
    missing=$(ldd "$f" 2>&1 | grep 'not found' || true)
    [ -z "$missing" ] || fail "$f: $missing"
  fi
done < <(find "$root" -type f -print0)
[ "$elves" -ge 2 ] || fail "only $elves binaries found"
[ "$("$root/usr/bin/vostrel" --version)" = "vostrel $version" ] || fail "unpacked vostrel --version"

if [ "$(id -u)" != 0 ] || [ "${VOSTREL_PACKAGE_INSTALL:-1}" = 0 ]; then
  echo "not root (or VOSTREL_PACKAGE_INSTALL=0): installing is not tried"
  echo "package checks passed"
  exit 0
fi
if dpkg -s vostrel >/dev/null 2>&1; then
  echo "a vostrel package is installed already; it is left alone and installing is not tried"
  echo "package checks passed"
  exit 0
fi

step "installing"
installed=1
dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }
[ "$(command -v vostrel)" = /usr/bin/vostrel ] || fail "vostrel is not on the PATH"
[ "$(vostrel --version)" = "vostrel $version" ] || fail "vostrel --version"
if grep -qx usr/share/man/man1/vostrel.1.gz "$work/contents" && command -v man >/dev/null; then
  [ "$(man -w vostrel)" = /usr/share/man/man1/vostrel.1.gz ] || fail "man vostrel does not find the manual page"
fi

step "a batch of an installed example"
home="$work/home"
mkdir -p "$home/run"
cp /usr/share/vostrel/examples/single_population.mp "$home/run/"
HOME="$home" XDG_DOCUMENTS_DIR="$home" XDG_CONFIG_HOME="$home/.config" \
  vostrel "$home/run/single_population.mp" -RUN=YES -DAT="$home/run" || fail "batch run of the installed example"
# The debug settings of a program in a system folder go to the user's configuration folder.
[ -e /usr/bin/Debug.ini ] && fail "the program wrote /usr/bin/Debug.ini"
[ -f "$home/.config/Tessaly/Debug.ini" ] || fail "no Debug.ini in the user's configuration folder"
grep -q 'Completed ' "$home/run/VostBat.REC" || fail "the batch record has no Completed line"
grep -q 'Simulation results' "$home/run/single_population.mp" || fail "the model was not saved with results"

if [ "$gui" = ON ]; then
  step "desktop menu and MIME type"
  desktop-file-validate /usr/share/applications/vostrel.desktop || fail "desktop-file-validate"
  [ -f /usr/share/mime/application/x-vostrel-model.xml ] || fail "the MIME database does not know the model type"
  default=$(XDG_DATA_DIRS=/usr/share HOME="$home" xdg-mime query default application/x-vostrel-model)
  [ "$default" = vostrel.desktop ] || fail "models open with '$default', not vostrel.desktop"
fi

step "removing"
dpkg -r vostrel >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r"; }
installed=0
dpkg -s vostrel >/dev/null 2>&1 && fail "dpkg still knows the package: $(dpkg -s vostrel | grep Status)"
while IFS= read -r f; do
  [ -n "$f" ] || continue
  if [ -f "/$f" ] || [ -L "/$f" ]; then fail "/$f is left behind"; fi
done < <(grep -v '/$' "$work/contents")
[ -d /usr/share/vostrel ] && fail "/usr/share/vostrel is left behind"
if [ "$gui" = ON ]; then
  [ -e /usr/share/mime/application/x-vostrel-model.xml ] && fail "the MIME type is still registered"
  grep -qs 'vostrel.desktop' /usr/share/applications/mimeinfo.cache && fail "the menu entry is still in the desktop database"
fi
echo "package checks passed"
