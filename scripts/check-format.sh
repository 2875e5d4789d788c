#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the committed .clang-format makes of
# it, and names the files.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
unformatted=$(clang-format --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "Not formatted with .clang-format (run clang-format -i on them):"
    echo "$unformatted"
    exit 1
fi
