#!/usr/bin/env bash
# Peak memory of `dorvane-cli clean` on a large GTK recent-document list (recently-used.xbel)
# against the file's size: the preview of the recent documents (every bookmark listed), the
# clean of the media player's recent files (every other bookmark is a player's: half the file is
# written back) and the clean of the recent documents (every bookmark goes), with the time each
# took. Each run gets a fresh copy of the file in a
# temporary world of its own; /usr/bin/time -v gives the maximum resident set size.
#   bench/xbel-memory.sh DORVANE-CLI [MEGABYTES] [WORK-FOLDER]
# Build dorvane-cli in Release without sanitizers for the figures to mean anything.
set -euo pipefail
cli=$(realpath "$1")
megabytes=${2:-200}
work=${3:-$(mktemp -d /var/tmp/dorvane-xbel.XXXXXX)}
template="$work/recently-used.xbel"
# The copies are hundreds of megabytes: gone however the script ends.
trap 'rm -rf "$work"' EXIT

python3 - "$template" "$megabytes" <<'PY'
import sys
path, megabytes = sys.argv[1], int(sys.argv[2])
head = ('<?xml version="1.0" encoding="UTF-8"?>\n<xbel version="1.0"\n'
        '      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"\n'
        '      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"\n>\n')
stamp = '2026-01-02T10:20:30.123456Z'
def bookmark(i):
    player = i % 2 == 1
    name, exec_, mime, ext = (('Videos', 'totem', 'video/mp4', 'mp4') if player else
                              ('Text Editor', 'gnome-text-editor', 'text/plain', 'txt'))
    return (f'  <bookmark href="file:///home/user/Documents/caf%C3%A9/n\u00f6te-{i:08d}.{ext}" '
            f'added="{stamp}" modified="{stamp}" visited="{stamp}">\n'
            '    <info>\n      <metadata owner="http://freedesktop.org">\n'
            f'        <mime:mime-type type="{mime}"/>\n        <bookmark:applications>\n'
            f'          <bookmark:application name="{name}" exec="&apos;{exec_} %u&apos;" '
            f'modified="{stamp}" count="{i % 7 + 1}"/>\n'
            '        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>\n')
limit = megabytes * 1024 * 1024
with open(path, 'w', encoding='utf-8') as out:
    out.write(head)
    written, i = len(head), 0
    while written < limit:
        text = bookmark(i)
        out.write(text)
        written += len(text.encode('utf-8'))
        i += 1
    out.write('</xbel>\n')
PY
size=$(stat -c %s "$template")

# measure LABEL ARGUMENTS...: peak resident memory of one run on a fresh copy, and its ratio
# to the file's size.
measure() {
    local label=$1
    shift
    local world="$work/world"
    rm -rf "$world"
    mkdir -p "$world"/{home,config,cache,data,runtime,program,drive}
    cp "$template" "$world/data/recently-used.xbel"
    env -i PATH="$PATH" HOME="$world/home" XDG_CONFIG_HOME="$world/config" \
        XDG_CACHE_HOME="$world/cache" XDG_DATA_HOME="$world/data" \
        XDG_RUNTIME_DIR="$world/runtime" DORVANE_HOME="$world/program" \
        DORVANE_DRIVES="$world/drive" DBUS_SESSION_BUS_ADDRESS=disabled: \
        /usr/bin/time -v "$cli" clean "$@" >/dev/null 2>"$work/time.txt" || true
    local kilobytes seconds after
    kilobytes=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time.txt")
    after=$(stat -c %s "$world/data/recently-used.xbel")
    awk -v label="$label" -v kb="$kilobytes" -v size="$size" -v after="$after" \
        -v seconds="$seconds" 'BEGIN {
        printf "%-26s peak %8.1f MiB  %5.2f x the file  %s  (file after: %.1f MiB)\n",
               label, kb / 1024, kb * 1024 / size, seconds, after / 1048576 }'
}

printf 'recently-used.xbel: %.1f MiB\n' "$(echo "$size / 1048576" | bc -l)"
measure "preview recent-documents" --preview --category recent-documents
measure "clean media player files" --category media-player-recent-files
measure "clean recent-documents" --category recent-documents
