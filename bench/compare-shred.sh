#!/bin/sh
# Times shredding one 256 MiB file with dorvane-cli, with its report and with its read-back,
# next to GNU shred with fifteen passes. The file is made afresh before every run (not timed), on a disk file
# system: /var/tmp unless FOLDER is given. One plain read of the file (O_DIRECT, as the
# read-back does) is timed too: the read-back should cost no more than that.
# Usage: bench/compare-shred.sh BUILD_DIR [FOLDER]
# Needs hyperfine (Debian package); a Release build with DORVANE_BUILD_BENCH=ON.
set -eu
cli="$1/src/dorvane-cli"
folder=$(mktemp -d "${2:-/var/tmp}/dorvane-shred.XXXXXX")
trap 'rm -rf "$folder"' EXIT
file="$folder/victim.bin"

hyperfine --runs "${RUNS:-5}" \
    --prepare "head -c 256M /dev/urandom > $file && sync" \
    --command-name "dorvane-cli shred" "$cli shred $file" \
    --command-name "dorvane-cli shred --verify" "$cli shred --verify $file" \
    --command-name "shred -n 15 -u" "shred -n 15 -u $file" \
    --command-name "one direct read" "dd if=$file of=/dev/null bs=4M iflag=direct status=none"
