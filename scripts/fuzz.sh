#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) over its seed corpus
# in fuzz/corpus/<name>, on a copy, so that the committed corpus changes only by hand. Fails on
# the first crash, leak, sanitizer report or mismatch, after printing the input that shows it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${1:-60}
shift || true

"$top/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDORVANE_FUZZ=ON \
    -DDORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for corpus in "$top"/fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
    mkdir -p "$work/$target" "$work/artifacts-$target"
    cp -r "$top/fuzz/corpus/$target/." "$work/$target/"
    echo "== fuzz_$target for $seconds s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts-$target/" \
        "$work/$target" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        for input in "$work/artifacts-$target"/*; do
            [ -e "$input" ] || continue
            echo "-- reproducer $(basename "$input") (base64):"
            base64 "$input"
        done
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' "$work/$target.log" || true
done
