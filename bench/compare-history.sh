#!/usr/bin/env bash
# The typed and visited history categories of a clean run on a Chromium profile with a long
# history (100,000 addresses visited, 20,000 of them bookmarked), through the stores
# (dorvane-bench-tool cleanhistory), through `dorvane-cli clean` (the key store's typed-address
# list first, as the window's run goes) and its `--preview`, next to BleachBit's
# chromium.history on the same profile. Each run gets a fresh copy of the profile, and the two
# programs take turns; BleachBit sees only the copy (HOME and the XDG folders point into it).
#   bench/compare-history.sh BUILD-BENCH-DIR [RUNS] [WORK-FOLDER]
# The work folder must be on a disk, not tmpfs (default: a folder under /var/tmp).
set -euo pipefail
build=$(realpath "$1")
runs=${2:-7}
work=${3:-$(mktemp -d /var/tmp/dorvane-history.XXXXXX)}
tool="$build/bench/dorvane-bench-tool"
cli="$build/src/dorvane-cli"
world="$work/world"
categories=(--category typed-urls --category visited-history)
"$tool" makehistory "$work/template"
profile="$world/config/chromium/Default"

# run_on_fresh_profile CLEANED COMMAND...: the seconds COMMAND takes on a fresh copy; with
# CLEANED=yes it must have left no visit behind and kept the bookmarked addresses, with
# CLEANED=no every visit.
run_on_fresh_profile() {
    local cleaned=$1
    shift
    rm -rf "$world" && cp -a "$work/template" "$world" && mkdir -p "$world/runtime" && sync
    local start end
    start=$(date +%s.%N)
    env HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_CACHE_HOME="$world/cache" \
        XDG_DATA_HOME="$world/data" XDG_RUNTIME_DIR="$world/runtime" \
        DORVANE_HOME="$world/program" "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    if [ "$cleaned" = yes ]; then
        [ "$(sqlite3 "$profile/History" 'SELECT count(*) FROM visits')" = 0 ]
        [ "$(sqlite3 "$profile/History" 'SELECT count(*) FROM urls')" = 20000 ]
    else
        [ "$(sqlite3 "$profile/History" 'SELECT count(*) FROM visits')" != 0 ]
    fi
    echo "$end - $start" | bc
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/dorvane.times"
: >"$work/bleachbit.times"
: >"$work/cli.times"
: >"$work/preview.times"
for _ in $(seq "$runs"); do
    run_on_fresh_profile yes "$tool" cleanhistory "$profile" >>"$work/dorvane.times"
    run_on_fresh_profile yes "$cli" clean "${categories[@]}" >>"$work/cli.times"
    run_on_fresh_profile no "$cli" clean --preview "${categories[@]}" >>"$work/preview.times"
    run_on_fresh_profile yes bleachbit --clean chromium.history >>"$work/bleachbit.times"
done
# The preview's listing of the same two categories changes nothing: it runs on the template.
: >"$work/listing.times"
for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$tool" listhistory "$work/template/config/chromium/Default" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc >>"$work/listing.times"
done
echo "dorvane   seconds: $(tr '\n' ' ' <"$work/dorvane.times") median $(median <"$work/dorvane.times")"
echo "cli       seconds: $(tr '\n' ' ' <"$work/cli.times") median $(median <"$work/cli.times")"
echo "preview   seconds: $(tr '\n' ' ' <"$work/preview.times") median $(median <"$work/preview.times")"
echo "bleachbit seconds: $(tr '\n' ' ' <"$work/bleachbit.times") median $(median <"$work/bleachbit.times")"
echo "listing   seconds: $(tr '\n' ' ' <"$work/listing.times") median $(median <"$work/listing.times")"
rm -rf "$work"
