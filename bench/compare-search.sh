#!/bin/sh
# The search as a user runs it, `dorvane-cli search`, next to `fdfind -u` doing the same job
# with the same output: every matching file (and link) printed, one per line, names compared
# without regard to case, one file system. The two take turns, run by run, on a warm cache;
# after each pair of runs both must have found the same set of files. Then the peak memory of
# each, and of dorvane-cli with --json, on the same tree with a pattern that matches everything,
# next to one that matches a hundredth: the growth per match.
# Usage: bench/compare-search.sh BUILD_DIR [TREE]   (TREE is made when missing)
# RUNS sets the pairs of runs per case (default 15). Needs fd-find (Debian package) and a
# Release build with DORVANE_BUILD_BENCH=ON.
set -euf  # no file name expansion: the patterns are the programs' own
build=$(cd "$1" && pwd)
cli="$build/src/dorvane-cli"
tool="$build/bench/dorvane-bench-tool"
tree="${2:-${TMPDIR:-/var/tmp}/dorvane-bench-tree}"
runs="${RUNS:-15}"
[ -d "$tree" ] || "$tool" maketree "$tree"
tree=$(cd "$tree" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/dorvane-search.XXXXXX")
child=""
# Ends only what this script started: the run under way, by its process id.
cleanup() {
    if [ -n "$child" ]; then
        kill "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A world of its own for dorvane-cli: its settings and runtime folders, the tree as its drive.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime" DORVANE_HOME="$work/program" DORVANE_DRIVES="$tree"

twenty='*.tmp *.bak ~* *.old thumbs.db *.chk *.gid *.$$$ *.dmp *.~* *.--- *.prv *.wbk *.xlk
        *.err #*.swp [!a-z]*.sik core.### *.part report?.bak'
# The same twenty as one regular expression for fd, which takes one pattern.
twentyRegex='^(.*\.tmp|.*\.bak|~.*|.*\.old|thumbs\.db|.*\.chk|.*\.gid|.*\.\$\$\$|.*\.dmp|.*\.~.*|.*\.---|.*\.prv|.*\.wbk|.*\.xlk|.*\.err|[0-9].*\.swp|[^a-z].*\.sik|core\.[0-9][0-9][0-9]|.*\.part|report.\.bak)$'

now() { date +%s%N; }

# Runs a command with its output to a file; prints the milliseconds it took.
timed() {
    out="$1"
    shift
    start=$(now)
    "$@" >"$out" 2>/dev/null &
    child=$!
    wait "$child" || true
    child=""
    end=$(now)
    echo $(((end - start) / 1000))
}

# dorvane-cli prints "PATH (SIZE)" for each file, then its summary.
dorvaneFound() { sed '$d' "$1" | sed 's/ ([^)]*)$//' | sort; }
fdFound() { sort "$1"; }

# The median and the spread (lowest to highest) of numbers, one a line, to three places.
summary() { sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %.3f (%.3f to %.3f, %d runs)", m, v[1], v[NR], NR }'; }

# One case: NAME, then the dorvane-cli patterns (one word each), "--", the fd arguments.
compare() {
    name="$1"
    shift
    dorvaneArgs=""
    while [ "$1" != "--" ]; do
        dorvaneArgs="$dorvaneArgs $1"
        shift
    done
    shift
    : >"$work/$name.ratios"
    : >"$work/$name.dorvane"
    # One run of each to warm the cache, not counted.
    "$cli" search $dorvaneArgs >/dev/null 2>&1 || true
    fdfind "$@" >/dev/null 2>&1 || true
    i=0
    while [ "$i" -lt "$runs" ]; do
        d=$(timed "$work/d.out" "$cli" search $dorvaneArgs)
        f=$(timed "$work/f.out" fdfind "$@")
        dorvaneFound "$work/d.out" >"$work/d.sorted"
        fdFound "$work/f.out" >"$work/f.sorted"
        if ! cmp -s "$work/d.sorted" "$work/f.sorted"; then
            echo "$name: dorvane-cli and fd found different files (run $i)" >&2
            exit 1
        fi
        echo "$d" >>"$work/$name.dorvane"
        echo "$d $f" | awk '{ print $1 / $2 }' >>"$work/$name.ratios"
        i=$((i + 1))
    done
    found=$(wc -l <"$work/f.sorted")
    printf '%-12s %s files found; dorvane-cli / fd -u: %s\n' "$name" "$found" \
        "$(summary <"$work/$name.ratios")"
    printf '%-12s dorvane-cli ms: %s\n' "" "$(awk '{ print $1 / 1000 }' "$work/$name.dorvane" | summary)"
}

files=$(find "$tree" -type f | wc -l)
echo "Tree: $tree ($files files)"
compare "1 pattern" '*.tmp' -- -u -i -t f -t l --one-file-system -g '*.tmp' "$tree"
compare "20 patterns" $twenty -- -u -i -t f -t l --one-file-system "$twentyRegex" "$tree"
# Dorvane against itself: twenty patterns and one, taking turns.
: >"$work/self.ratios"
i=0
while [ "$i" -lt "$runs" ]; do
    one=$(timed "$work/d.out" "$cli" search '*.tmp')
    many=$(timed "$work/d.out" "$cli" search $twenty)
    echo "$many $one" | awk '{ print $1 / $2 }' >>"$work/self.ratios"
    i=$((i + 1))
done
echo "20 patterns / 1 pattern, dorvane-cli: $(summary <"$work/self.ratios")"
echo

# Peak memory (KiB) of one run; the output goes to a file.
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >"$work/peak.out" 2>/dev/null || true
    cat "$work/peak"
}
few=$(peak "$cli" search $twenty)
fewJson=$(peak "$cli" search --json $twenty)
all=$(peak "$cli" search $twenty '*')
allJson=$(peak "$cli" search --json $twenty '*')
fdAll=$(peak fdfind -u -t f -t l --one-file-system '' "$tree")
matches=$((files - files / 100))
echo "Peak memory, KiB: 20 patterns $few (--json $fewJson); with '*' as well, every file found:" \
    "$all (--json $allJson); fd -u listing every file: $fdAll"
echo "$all $few $allJson $fewJson $matches" | awk '{
    printf "Growth per match: %.4f KiB, %.4f KiB with --json (over %d more matches)\n",
        ($1 - $2) / $5, ($3 - $4) / $5, $5 }'
