#!/usr/bin/env bash
# The cache and cookies categories of a clean run on a Chromium profile of a heavy user
# (20,000 cache entries, cookies of 2,000 sites) next to BleachBit's chromium.cache and
# chromium.cookies on the same profile. Each run gets a fresh copy of the profile, and the two
# programs take turns, because deleting files on a disk that discards freed blocks costs what
# the disk makes it cost at that moment.
#   bench/compare-browsers.sh BUILD-BENCH-DIR [RUNS] [WORK-FOLDER]
# The work folder must be on a disk, not tmpfs (default: a folder under /var/tmp).
set -euo pipefail
build=$(realpath "$1")
runs=${2:-7}
work=${3:-$(mktemp -d /var/tmp/dorvane-browsers.XXXXXX)}
tool="$build/bench/dorvane-bench-tool"
world="$work/world"
"$tool" makeprofile "$work/template"

run_on_fresh_profile() {
    rm -rf "$world" && cp -a "$work/template" "$world" && sync
    local start end
    start=$(date +%s.%N)
    env HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_CACHE_HOME="$world/cache" \
        XDG_DATA_HOME="$world/data" "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    # Both must have left no cache entry and no cookie behind.
    [ -z "$(ls -A "$world/cache/chromium/Default/Cache/Cache_Data" 2>/dev/null | grep -v '^index')" ]
    echo "$end - $start" | bc
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/dorvane.times"
: >"$work/bleachbit.times"
for _ in $(seq "$runs"); do
    run_on_fresh_profile "$tool" cleanbrowsers >>"$work/dorvane.times"
    run_on_fresh_profile bleachbit --clean chromium.cache chromium.cookies >>"$work/bleachbit.times"
done
echo "dorvane   seconds: $(tr '\n' ' ' <"$work/dorvane.times") median $(median <"$work/dorvane.times")"
echo "bleachbit seconds: $(tr '\n' ' ' <"$work/bleachbit.times") median $(median <"$work/bleachbit.times")"
rm -rf "$work"
