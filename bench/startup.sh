#!/usr/bin/env bash
# Start-up as a user sees it: Dorvane next to BleachBit (Python/GTK), each started the way a
# user starts it, on a virtual display of their own. Read for each run:
#   shown   from the start to the main window being visible, polled every few milliseconds;
#   ready   (Dorvane only) from the start to its "window ready" line: the window is usable;
#   PSS and private dirty memory of the program and the processes it started, sampled as its
#   window appears.
# The two take turns run by run, the first of each round alternating. Prints every run, the
# medians, and the ratios Dorvane / BleachBit of the runs of each round as median
# [min .. max]. Ends only the processes it started, by their process ids.
# Usage: bench/startup.sh [path to dorvane]   (RUNS=10; needs xvfb, xdotool, bleachbit)
# Use a Release build (build-bench/src/dorvane).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dorvane=${1:-$top/build/src/dorvane}
runs=${RUNS:-10}
poll=0.002

world=$(mktemp -d)
started=()  # every process this script started and has not yet ended
end_started() {
    [ ${#started[@]} -gt 0 ] && kill "${started[@]}" 2>/dev/null
    wait 2>/dev/null || true
}
trap 'end_started; rm -rf "$world"' EXIT
export HOME=$world/home XDG_CONFIG_HOME=$world/config XDG_DATA_HOME=$world/data \
    XDG_CACHE_HOME=$world/cache XDG_RUNTIME_DIR=$world/runtime DORVANE_HOME=$world/program \
    DORVANE_DRIVES=$world/drive
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$DORVANE_HOME" \
    "$DORVANE_DRIVES"
install -d -m 700 "$XDG_RUNTIME_DIR"
: >"$DORVANE_HOME/pm.ini"

# A display number no one else uses, chosen by the server itself.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$world/display" >/dev/null 2>&1 &
started+=($!)
until [ -s "$world/display" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$world/display")

now_ms() { date +%s%3N; }
# The process and every process it started, as the kernel lists their children.
tree_of() {
    local child
    echo "$1"
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree_of "$child"; done
}
# The sum of one smaps_rollup field over the processes, in KiB. PSS counts the shared
# libraries too; the private dirty pages are the memory the program itself made.
memory_kib() {
    local field=$1 total=0 pid kib
    shift
    for pid in "$@"; do
        kib=$(awk -v field="$field:" '$1 == field { print $2 }' "/proc/$pid/smaps_rollup" \
            2>/dev/null || true)
        total=$((total + ${kib:-0}))
    done
    echo "$total"
}

# measure NAME TITLE COMMAND...: one start of COMMAND until a visible window named TITLE
# shows (and for Dorvane its ready line); appends to NAME's lists; ends what it started.
measure() {
    local name=$1 title=$2
    shift 2
    local start shown="" ready="" pid
    start=$(now_ms)
    "$@" >/dev/null 2>"$world/err" &
    pid=$!
    started+=("$pid")
    while [ -z "$shown" ] || { [ "$name" = dorvane ] && [ -z "$ready" ]; }; do
        if [ -z "$shown" ] && xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
            shown=$(($(now_ms) - start))
            # The memory as the window appears, before anything idles it away or in.
            local pids
            mapfile -t pids < <(tree_of "$pid")
            memory_kib Pss "${pids[@]}" >>"$world/$name.pss"
            memory_kib Private_Dirty "${pids[@]}" >>"$world/$name.own"
        fi
        if [ "$name" = dorvane ] && [ -z "$ready" ] && grep -q 'window ready' "$world/err"; then
            ready=$(($(now_ms) - start))
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$name ended before its window showed:" >&2
            cat "$world/err" >&2
            exit 1
        fi
        sleep "$poll"
    done
    echo "$shown" >>"$world/$name.shown"
    [ "$name" = dorvane ] && echo "$ready" >>"$world/$name.ready"
    local tree
    mapfile -t tree < <(tree_of "$pid")
    kill "${tree[@]}" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    started=("${started[@]:0:1}")  # Xvfb stays
    # The window gone before the next start.
    while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.01; done
}

run_dorvane() {
    measure dorvane '^Dorvane$' env QT_LOGGING_RULES='dorvane.startup.debug=true' "$dorvane"
}
run_bleachbit() { measure bleachbit '^BleachBit$' bleachbit --gui; }

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# ratios A B: "median [min .. max]" of A's values over B's, run by run.
ratios() {
    paste -d' ' "$1" "$2" | awk '{ printf "%.4f\n", $1 / $2 }' | sort -n |
        awk '{ a[NR] = $1 } END { printf "%.2f [%.2f .. %.2f]", a[int((NR + 1) / 2)], a[1], a[NR] }'
}
row() { printf '  %-28s %s  median %s\n' "$1" "$(tr '\n' ' ' <"$2")" "$(median <"$2")"; }

have_bleachbit=no
command -v bleachbit >/dev/null && have_bleachbit=yes
for round in $(seq "$runs"); do
    if [ "$have_bleachbit" = no ]; then
        run_dorvane
    elif [ $((round % 2)) -eq 1 ]; then
        run_dorvane && run_bleachbit
    else
        run_bleachbit && run_dorvane
    fi
done

echo "Dorvane ($runs runs):"
row "shown, ms" "$world/dorvane.shown"
row "ready (usable), ms" "$world/dorvane.ready"
row "PSS as shown, KiB" "$world/dorvane.pss"
row "private dirty as shown, KiB" "$world/dorvane.own"
if [ "$have_bleachbit" = yes ]; then
    echo "BleachBit ($runs runs):"
    row "shown, ms" "$world/bleachbit.shown"
    row "PSS as shown, KiB" "$world/bleachbit.pss"
    row "private dirty as shown, KiB" "$world/bleachbit.own"
    echo "Dorvane / BleachBit, run by run:"
    echo "  shown:         $(ratios "$world/dorvane.shown" "$world/bleachbit.shown")"
    echo "  PSS:           $(ratios "$world/dorvane.pss" "$world/bleachbit.pss")"
    echo "  private dirty: $(ratios "$world/dorvane.own" "$world/bleachbit.own")"
fi
