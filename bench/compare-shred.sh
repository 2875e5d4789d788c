#!/usr/bin/env bash
# Shredding as a user runs it (dorvane-cli shred), next to GNU shred doing the same job
# (shred -n 15 -u) and to the floor of the job:
#   large: one file of SIZE_MIB MiB of random data (default 256); the floor is fifteen passes of
#          `dd oflag=direct conv=fdatasync` of random data over it.
#   small: COUNT files of 4 KiB in one folder (default 2000), named on the command line; the
#          floor is each file written over fifteen times, each write synced
#          (`dorvane-bench-tool syncfloor`), with no removal.
# The files are made afresh and synced before every run (not timed). The three take turns run
# by run, in an order that rotates from round to round, so that a busy disk weighs on all
# three alike; after each run of dorvane-cli and of shred every file must be gone. Prints the
# seconds of every run and, from the runs of each round, the ratios as median [min .. max].
# With OTHER_CLI set to another build's dorvane-cli, that one takes its turns too ("other"), to
# compare two builds under the same load.
# Usage: bench/compare-shred.sh BUILD_DIR [FOLDER]   (RUNS=5 SIZE_MIB=256 COUNT=2000 OTHER_CLI=)
# FOLDER must be on a disk, not tmpfs (default /var/tmp). Needs a Release build with
# DORVANE_BUILD_BENCH=ON (dorvane-cli and dorvane-bench-tool), GNU coreutils.
set -euo pipefail
build=$(realpath "$1")
cli="$build/src/dorvane-cli"
tool="$build/bench/dorvane-bench-tool"
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-256}
count=${COUNT:-2000}
work=$(mktemp -d "${2:-/var/tmp}/dorvane-shred.XXXXXX")
trap 'rm -rf "$work"' EXIT

# dorvane-cli keeps its settings and lock in a world of its own, never the user's.
world="$work/world"
mkdir -p "$world/home" "$world/config" "$world/data" "$world/cache" "$world/program"
install -d -m 700 "$world/runtime"
in_world() {
    env HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" \
        XDG_CACHE_HOME="$world/cache" XDG_RUNTIME_DIR="$world/runtime" \
        DORVANE_HOME="$world/program" "$@"
}

large="$work/large.bin"
small="$work/small"
head -c "${size_mib}M" /dev/urandom >"$work/random.bin"
head -c $((count * 4096)) /dev/urandom >"$work/small.bin"

make_large() { head -c "${size_mib}M" /dev/urandom >"$large" && sync; }
make_small() {
    rm -rf "$small" && mkdir "$small"
    split -b 4096 -a 5 -d "$work/small.bin" "$small/f" && sync
}
gone_large() { [ ! -e "$large" ]; }
gone_small() { [ -z "$(ls -A "$small")" ]; }

# The seconds COMMAND takes; it must succeed.
timed() {
    local start end
    start=$(date +%s.%N)
    if ! "$@" >/dev/null 2>"$work/stderr"; then
        echo "failed: $*" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    end=$(date +%s.%N)
    awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f\n", end - start }'
}

floor_large() {
    for _ in $(seq 15); do
        dd if="$work/random.bin" of="$large" bs=4M oflag=direct conv=fdatasync,notrunc status=none
    done
}

# run KIND NAME: one run of NAME on fresh files of KIND, its seconds appended to its list.
run() {
    local kind=$1 name=$2 seconds
    "make_$kind"
    local files=("$large")
    [ "$kind" = small ] && files=("$small"/f*)
    case $name in
        dorvane) seconds=$(timed in_world "$cli" shred "${files[@]}") ;;
        other) seconds=$(timed in_world "$OTHER_CLI" shred "${files[@]}") ;;
        shred) seconds=$(timed shred -n 15 -u "${files[@]}") ;;
        floor)
            if [ "$kind" = large ]; then
                seconds=$(timed floor_large)
            else
                seconds=$(timed "$tool" syncfloor "${files[@]}")
            fi
            ;;
    esac
    if [ "$name" != floor ] && ! "gone_$kind"; then
        echo "$name did not destroy every $kind file" >&2
        exit 1
    fi
    echo "$seconds" >>"$work/$kind.$name"
}

# summary NUMERATOR DENOMINATOR: "median [min .. max]" of the per-round ratios.
ratios() {
    paste -d' ' "$1" "$2" | awk '{ printf "%.4f\n", $1 / $2 }' | sort -n |
        awk '{ a[NR] = $1 } END { printf "%.3f [%.3f .. %.3f] over %d rounds", a[int((NR + 1) / 2)], a[1], a[NR], NR }'
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

names=(dorvane shred floor)
[ -n "${OTHER_CLI:-}" ] && names+=(other)
for kind in large small; do
    for name in "${names[@]}"; do : >"$work/$kind.$name"; done
    for round in $(seq 0 $((runs - 1))); do
        for turn in $(seq 0 $((${#names[@]} - 1))); do
            run "$kind" "${names[$(((round + turn) % ${#names[@]}))]}"
        done
    done
    if [ "$kind" = large ]; then
        echo "one file of $size_mib MiB, seconds per run:"
    else
        echo "$count files of 4 KiB in one folder, seconds per run:"
    fi
    for name in "${names[@]}"; do
        printf '  %-8s %s  median %s\n' "$name" "$(tr '\n' ' ' <"$work/$kind.$name")" \
            "$(median <"$work/$kind.$name")"
    done
    if [ "$kind" = small ]; then
        for name in "${names[@]}"; do
            printf '  %-8s %s ms a file (median)\n' "$name" \
                "$(awk -v s="$(median <"$work/$kind.$name")" -v n="$count" \
                    'BEGIN { printf "%.3f", s * 1000 / n }')"
        done
    fi
    echo "  dorvane-cli / floor: $(ratios "$work/$kind.dorvane" "$work/$kind.floor")"
    echo "  dorvane-cli / shred: $(ratios "$work/$kind.dorvane" "$work/$kind.shred")"
    if [ -n "${OTHER_CLI:-}" ]; then
        echo "  other / floor:       $(ratios "$work/$kind.other" "$work/$kind.floor")"
        echo "  dorvane-cli / other: $(ratios "$work/$kind.dorvane" "$work/$kind.other")"
    fi
done
