#!/usr/bin/env bash
# Installs what is missing, builds Dorvane and starts it on the user's display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Dorvane on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "To run it on a virtual display instead:"
    echo "    xvfb-run -a -s '-screen 0 1024x768x24' $top/build/src/dorvane"
    exit 1
fi
exec "$top/build/src/dorvane" "$@"
