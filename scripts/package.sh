#!/usr/bin/env bash
# Builds the Debian package from a release build without the tests, with Debian's hardening
# flags, and checks it with lintian; prints the package's path last.
#   scripts/package.sh [BUILD_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build-package"}

"$top/scripts/install-deps.sh" --package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/dorvane_*.deb)
# Errors fail the build; the warnings kept are listed in scripts/lintian-kept.txt with why.
lintian --fail-on error --suppress-tags-from-file "$top/scripts/lintian-kept.txt" "$package"
# The unpacked programs start and name their version, without a display.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/dorvane" --version >/dev/null
env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/dorvane-cli" --version >/dev/null
echo "$package"
