#!/usr/bin/env bash
# Installs what is missing, builds Dorvane and starts it on the user's display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Said before anything is installed or built, which takes minutes.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Dorvane on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "To build it and run it on a virtual display instead:"
    echo "    xvfb-run -a -s '-screen 0 1024x768x24' $top/scripts/run.sh"
    exit 1
fi

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DDORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"
exec "$top/build/src/dorvane" "$@"
