#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds Dorvane and its benchmarks with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite; as root, then
# runs the tests of permissions once more as an unprivileged user. The benchmarks are built, not
# run, so that they keep building. Then the Debian package is built and checked with lintian
# (scripts/package.sh). Last, every fuzz target runs for a minute (scripts/fuzz.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-test"

"$top/scripts/install-deps.sh"
"$top/scripts/check-format.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON -DDORVANE_SANITIZE=ON -DDORVANE_BUILD_BENCH=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
"$top/scripts/test-unprivileged.sh" "$build"
"$top/scripts/package.sh"
"$top/scripts/fuzz.sh" 60
