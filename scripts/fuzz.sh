#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) over its seed corpus
# in fuzz/corpus/<name>, on a copy, so that the committed corpus changes only by hand; the targets
# run side by side, one a core (at most eight). Fails on any crash, leak, sanitizer report or mismatch, after
# printing the input that shows it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=${1:-60}
shift || true

"$top/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDORVANE_WERROR=ON -DDORVANE_FUZZ=ON \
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

# Each target is one process on one core: they run side by side, as many at a time as there are
# cores, so that the whole set takes a few rounds of SECONDS, not one round per target.
run_target() {
    local target=$1
    mkdir -p "$work/$target" "$work/artifacts-$target"
    cp -r "$top/fuzz/corpus/$target/." "$work/$target/"
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts-$target/" \
        "$work/$target" >"$work/$target.log" 2>&1; then
        echo 0 >"$work/$target.status"
    else
        echo 1 >"$work/$target.status"
    fi
}

slots=$(nproc)
[ "$slots" -le 8 ] || slots=8  # each may take up to 2 GiB
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$slots" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    echo "== fuzz_$target for $seconds s"
    run_target "$target" &
    running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
    if [ "$(cat "$work/$target.status" 2>/dev/null)" != 0 ]; then
        failed=1
        echo "== fuzz_$target FAILED"
        tail -n 60 "$work/$target.log"
        for input in "$work/artifacts-$target"/*; do
            [ -e "$input" ] || continue
            echo "-- reproducer $(basename "$input") (base64):"
            base64 "$input"
        done
        continue
    fi
    echo "== fuzz_$target"
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' "$work/$target.log" || true
done
exit "$failed"
