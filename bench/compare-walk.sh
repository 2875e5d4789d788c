#!/bin/sh
# Times the search walk next to find and fd on a tree of 200,000 files in 20,000 folders with
# a warm cache: one pattern, then twenty.
# Usage: bench/compare-walk.sh BUILD_DIR [TREE]   (TREE is made when missing)
# Needs hyperfine and fd-find (Debian packages); a Release build with DORVANE_BUILD_BENCH=ON.
set -eu
tool="$1/bench/dorvane-bench-tool"
tree="${2:-${TMPDIR:-/var/tmp}/dorvane-bench-tree}"
[ -d "$tree" ] || "$tool" maketree "$tree"

twenty='*.tmp *.bak ~* *.old thumbs.db *.chk *.gid *.$$$ *.dmp *.~* *.--- *.prv *.wbk *.xlk
        *.err #*.swp [!a-z]*.sik core.### *.part report?.bak'
twenty=$(echo $twenty)

hyperfine -N --warmup 3 --runs "${RUNS:-30}" \
    --command-name "dorvane, 1 pattern" "$tool walk $tree *.tmp" \
    --command-name "dorvane, 20 patterns" "$tool walk $tree $twenty" \
    --command-name "find -iname" "find $tree -iname *.tmp" \
    --command-name "fdfind -u -j1 -g" "fdfind -u -j1 -g *.tmp $tree"
