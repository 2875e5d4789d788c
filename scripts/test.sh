#!/usr/bin/env bash
# Installs what is missing, builds Dorvane with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite; as root, then runs the tests of permissions once more as an
# unprivileged user.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-test"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDORVANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
"$top/scripts/test-unprivileged.sh" "$build"
