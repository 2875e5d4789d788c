#!/usr/bin/env bash
# Runs the test programs labelled "unprivileged" once more as an unprivileged user (65534), with
# the environment ctest gives them but a private, writable sandbox. Root reads and writes what
# file modes forbid, so their tests of permissions skip as root and only run here.
#
# Fails when a program fails, or skips a test for any reason other than needing root (such a
# test ran in the root run). Usage: test-unprivileged.sh BUILD-FOLDER
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD-FOLDER}" && pwd)
user=65534

if [ "$(id -u)" -ne 0 ]; then
    echo "Unprivileged rerun not needed: the suite already ran as $(id -un)."
    exit 0
fi

as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups "$@"; }

sandbox=$(mktemp -d /tmp/dorvane-unprivileged.XXXXXX)
opened=()
finish() {
    for folder in "${opened[@]}"; do chmod o-x "$folder"; done
    rm -rf "$sandbox"
}
trap finish EXIT
mkdir -p "$sandbox"/{home,config,data,cache,runtime,program,drive,tmp,logs}
chown -R "$user:$user" "$sandbox"
chmod 0700 "$sandbox/runtime"

# The user must reach the build tree: its folders searchable on the way down (given for the
# run only, taken back afterwards), its files readable.
ancestors=()
folder=$build
while [ "$folder" != / ]; do
    ancestors=("$folder" "${ancestors[@]}")
    folder=$(dirname "$folder")
done
for folder in "${ancestors[@]}"; do
    if ! as_user test -x "$folder"; then
        chmod o+x "$folder"
        opened+=("$folder")
    fi
done
chmod -R o+rX "$build"

tests=$(cd "$build" && ctest -L '^unprivileged$' --show-only=json-v1)
count=$(jq '.tests | length' <<<"$tests")
if [ "$count" -eq 0 ]; then
    echo "No test carries the label unprivileged." >&2
    exit 1
fi

failed=()
for ((i = 0; i < count; i++)); do
    name=$(jq -r ".tests[$i].name" <<<"$tests")
    mapfile -t command < <(jq -r ".tests[$i].command[]" <<<"$tests")
    workdir=$(jq -r "[.tests[$i].properties[] | select(.name == \"WORKING_DIRECTORY\") | .value][0] // \"$build\"" <<<"$tests")
    # ctest's environment, with its sandbox in the build tree swapped for the private one.
    mapfile -t environment < <(jq -r ".tests[$i].properties[] | select(.name == \"ENVIRONMENT\") | .value[]" <<<"$tests" \
        | sed "s|$build/test-sandbox|$sandbox|g")
    log="$sandbox/logs/$name.txt"
    status=0
    (cd "$workdir" && env -i PATH="$PATH" TMPDIR="$sandbox/tmp" "${environment[@]}" \
        timeout 300 setpriv --reuid="$user" --regid="$user" --clear-groups "${command[@]}") \
        >"$log" 2>&1 || status=$?
    skips=$(grep -E '^SKIP +:' "$log" | grep -v 'needs root' || true)
    if [ "$status" -ne 0 ] || [ -n "$skips" ]; then
        echo "FAILED as user $user: $name (exit status $status)"
        grep -E '^(FAIL!|SKIP|   Loc|   Actual|   Expected|Totals)' "$log" || tail -n 40 "$log"
        failed+=("$name")
    else
        echo "Passed as user $user: $name ($(grep -E '^Totals' "$log"))"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed or skipped as an unprivileged user: ${failed[*]}" >&2
    exit 1
fi
