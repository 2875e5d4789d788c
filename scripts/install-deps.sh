#!/usr/bin/env bash
# Installs what building, running and testing Dorvane needs on Debian 12, when it is missing.
# With --bench, also what the benchmarks compare against and drive; with --package, what
# building and checking the Debian package needs.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
    libsqlite3-dev libsodium-dev libglib2.0-bin
    xvfb xauth dbus dbus-x11 fonts-dejavu-core
    chromium firefox-esr
    jq strace clang-format libbenchmark-dev clang libclang-rt-14-dev
    python3-gi gir1.2-gtk-3.0
    btrfs-progs
    desktop-file-utils appstream librsvg2-bin man-db
)
if [ "${1:-}" = "--bench" ]; then
    packages+=(hyperfine fd-find bleachbit xdotool x11-utils coreutils bc)
fi
if [ "${1:-}" = "--package" ]; then
    packages+=(dpkg-dev lintian)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
