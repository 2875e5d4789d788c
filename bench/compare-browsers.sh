#!/usr/bin/env bash
# The cache and cookies categories of a clean on a Chromium profile of a heavy user (20,000
# cache entries, cookies of 2,000 sites): the window's path (dorvane-bench-tool cleanbrowsers),
# `dorvane-cli clean` and its `--preview`, next to BleachBit's chromium.cache and
# chromium.cookies on the same profile. Each run gets a fresh copy of the profile, and the
# programs take turns, because deleting files on a disk that discards freed blocks costs what
# the disk makes it cost at that moment.
#   bench/compare-browsers.sh BUILD-BENCH-DIR [RUNS] [WORK-FOLDER]
# The work folder must be on a disk, not tmpfs (default: a folder under /var/tmp).
set -euo pipefail
build=$(realpath "$1")
runs=${2:-7}
work=${3:-$(mktemp -d /var/tmp/dorvane-browsers.XXXXXX)}
tool="$build/bench/dorvane-bench-tool"
cli="$build/src/dorvane-cli"
world="$work/world"
"$tool" makeprofile "$work/template"
categories=(--category cache --category cookies)

# run_on_fresh_profile EMPTIED COMMAND...: the seconds COMMAND takes on a fresh copy; with
# EMPTIED=yes it must have left no cache entry behind, with EMPTIED=no every one.
run_on_fresh_profile() {
    local emptied=$1
    shift
    rm -rf "$world" && cp -a "$work/template" "$world" && mkdir -p "$world/runtime" && sync
    local start end
    start=$(date +%s.%N)
    env HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_CACHE_HOME="$world/cache" \
        XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime" \
        DORVANE_HOME="$world/program" "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    local left
    left=$(ls -A "$world/cache/chromium/Default/Cache/Cache_Data" 2>/dev/null | grep -vc '^index' || true)
    if [ "$emptied" = yes ]; then [ "$left" -eq 0 ]; else [ "$left" -gt 0 ]; fi
    echo "$end - $start" | bc
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

names=(window cli preview bleachbit)
for name in "${names[@]}"; do : >"$work/$name.times"; done
for _ in $(seq "$runs"); do
    run_on_fresh_profile yes "$tool" cleanbrowsers >>"$work/window.times"
    run_on_fresh_profile yes "$cli" clean "${categories[@]}" >>"$work/cli.times"
    run_on_fresh_profile no "$cli" clean --preview "${categories[@]}" >>"$work/preview.times"
    run_on_fresh_profile yes bleachbit --clean chromium.cache chromium.cookies \
        >>"$work/bleachbit.times"
done
for name in "${names[@]}"; do
    printf '%-9s seconds: %s median %s\n' "$name" "$(tr '\n' ' ' <"$work/$name.times")" \
        "$(median <"$work/$name.times")"
done
rm -rf "$work"
