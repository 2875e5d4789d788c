#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds what it needs
# there: both programs, their manual pages, the desktop entry, the icon and the metadata, the
# last two as their validators judge them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/dorvane bin/dorvane-cli \
    share/man/man1/dorvane.1.gz share/man/man1/dorvane-cli.1.gz share/doc/dorvane/copyright \
    share/bash-completion/completions/dorvane-cli \
    share/applications/io.dorvane.Dorvane.desktop \
    share/icons/hicolor/scalable/apps/io.dorvane.Dorvane.svg \
    share/metainfo/io.dorvane.Dorvane.metainfo.xml; do
    if [ ! -e "$prefix/$file" ]; then
        echo "missing after install: $file"
        status=1
    fi
done
if command -v rsvg-convert >/dev/null; then
    for size in 16 24 32 48 64 128 256; do
        png="$prefix/share/icons/hicolor/${size}x${size}/apps/io.dorvane.Dorvane.png"
        [ -s "$png" ] || { echo "missing after install: $png"; status=1; }
    done
fi
desktop-file-validate "$prefix/share/applications/io.dorvane.Dorvane.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/io.dorvane.Dorvane.metainfo.xml" \
    >"$prefix/appstream.log" 2>&1 || { cat "$prefix/appstream.log"; status=1; }
# The launcher names a program that is installed, and the metadata the launcher that exists.
grep -qx 'Exec=dorvane' "$prefix/share/applications/io.dorvane.Dorvane.desktop" || status=1
grep -q '<launchable type="desktop-id">io.dorvane.Dorvane.desktop</launchable>' \
    "$prefix/share/metainfo/io.dorvane.Dorvane.metainfo.xml" || status=1
for page in dorvane.1.gz dorvane-cli.1.gz; do
    man -l "$prefix/share/man/man1/$page" >/dev/null 2>&1 || { echo "$page does not format"; status=1; }
done
[ "$status" -eq 0 ] && echo "install into a prefix: every file in place and valid"
exit "$status"
