#!/usr/bin/env bash
# Time from start to a usable main window, and the memory of an idle Dorvane, on a virtual
# display; BleachBit (Python/GTK) measured the same way beside it for scale.
# Usage: bench/startup.sh [path to dorvane]   (needs: xvfb, x11-utils, xdotool, bleachbit)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dorvane=${1:-$top/build/src/dorvane}
runs=${RUNS:-10}

world=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$world"' EXIT
export HOME=$world/home XDG_CONFIG_HOME=$world/config XDG_DATA_HOME=$world/data \
       XDG_CACHE_HOME=$world/cache XDG_RUNTIME_DIR=$world/runtime DORVANE_HOME=$world/program \
       DORVANE_DRIVES=$world/drive DISPLAY=:97
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$DORVANE_HOME" "$DORVANE_DRIVES"
install -d -m 700 "$XDG_RUNTIME_DIR"
: > "$DORVANE_HOME/pm.ini"
Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
sleep 1

now_ms() { date +%s%3N; }
# PSS counts the shared libraries too (here no other program shares them); the private dirty
# pages are the memory the program itself made.
pss_kib() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
own_kib() { awk '/^Private_Dirty:/ {print $2}' "/proc/$1/smaps_rollup"; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

dorvane_times=() dorvane_pss=() dorvane_own=()
for _ in $(seq "$runs"); do
    start=$(now_ms)
    QT_LOGGING_RULES='dorvane.startup.debug=true' "$dorvane" 2> "$world/err" & pid=$!
    until grep -q 'window ready' "$world/err" 2>/dev/null; do sleep 0.005; done
    dorvane_times+=($(( $(now_ms) - start )))
    sleep 2
    dorvane_pss+=("$(pss_kib $pid)")
    dorvane_own+=("$(own_kib $pid)")
    kill $pid; wait $pid 2>/dev/null || true
done

bleachbit_times=() bleachbit_pss=() bleachbit_own=()
if command -v bleachbit >/dev/null; then
    for _ in $(seq "$runs"); do
        start=$(now_ms)
        bleachbit --gui >/dev/null 2>&1 & pid=$!
        xdotool search --sync --onlyvisible --name 'BleachBit' >/dev/null
        bleachbit_times+=($(( $(now_ms) - start )))
        sleep 2
        pids=$(pgrep -f 'bleachbit' | tr '\n' ' ')
        pss=0 own=0
        for p in $pids; do
            pss=$(( pss + $(pss_kib "$p" 2>/dev/null || echo 0) ))
            own=$(( own + $(own_kib "$p" 2>/dev/null || echo 0) ))
        done
        bleachbit_pss+=("$pss")
        bleachbit_own+=("$own")
        kill $pids 2>/dev/null; wait $pid 2>/dev/null || true
    done
fi

printf 'Dorvane:   start to usable window %s ms (median of %s), idle PSS %s KiB, private dirty %s KiB\n' \
    "$(printf '%s\n' "${dorvane_times[@]}" | median)" "$runs" \
    "$(printf '%s\n' "${dorvane_pss[@]}" | median)" "$(printf '%s\n' "${dorvane_own[@]}" | median)"
if [ ${#bleachbit_times[@]} -gt 0 ]; then
    printf 'BleachBit: start to visible window %s ms (median of %s), idle PSS %s KiB, private dirty %s KiB\n' \
        "$(printf '%s\n' "${bleachbit_times[@]}" | median)" "$runs" \
        "$(printf '%s\n' "${bleachbit_pss[@]}" | median)" "$(printf '%s\n' "${bleachbit_own[@]}" | median)"
fi
