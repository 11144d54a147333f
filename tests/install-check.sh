#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files with
# the freedesktop validators, and starts the installed program the way its
# desktop entry does, with a temporary home: it plays and keeps its settings
# and playlist under XDG_CONFIG_HOME.
# usage: install-check.sh BUILD_DIR   (on a display)
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install-check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
share=$work/prefix/share
desktop-file-validate "$share/applications/velmot.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$share/metainfo/"*.metainfo.xml >/dev/null || fail "the AppStream file is not valid"
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls "$share/icons/hicolor/$size/apps/velmot."* >/dev/null || fail "no $size icon"
done
grep -q '^MimeType=.*audio/mpeg;' "$share/applications/velmot.desktop" || fail "the entry opens no MP3"
grep -q '^MimeType=.*application/x-velmot-playlist;' "$share/applications/velmot.desktop" || fail "the entry opens no playlist"
# velmot's playlist type, as shared-mime-info reads it.
update-mime-database "$share/mime" && grep -q '^application/x-velmot-playlist:\*\.velmot$' "$share/mime/globs" ||
  fail "no MIME type for .velmot"
[ -f "$share/doc/velmot/copyright" ] && [ -f "$share/doc/velmot/changelog.gz" ] || fail "no copyright or changelog"

# The manual names every option --help names.
for option in $("$work/prefix/bin/velmot" --help | grep -oE '^  --[a-z-]+'); do
  zcat "$share/man/man1/velmot.1.gz" | grep -q -- "^\.B \\\\-\\\\-${option#--}\$" || fail "the manual lacks $option"
done

# Started as the entry's Exec line says, on a silent track of its own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
ffmpeg -loglevel error -f lavfi -i anullsrc=r=8000:cl=mono -t 20 "$work/silence.wav"
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/velmot.desktop")
program=${exec_line%% *}
PATH=$work/prefix/bin:$PATH "$program" "$work/silence.wav" &
pid=$!
sleep 3
grep -q /libmpv.so "/proc/$pid/maps" || fail "the installed program does not play"
kill -TERM "$pid"
wait "$pid" || fail "the installed program ended with status $?"
grep -q '^VOLUME=' "$XDG_CONFIG_HOME/velmot/config.ini" || fail "no settings under XDG_CONFIG_HOME"
[ "$(cat "$XDG_CONFIG_HOME/velmot/playlist.velmot")" = "$work/silence.wav"$'\r' ] || fail "the playlist was not kept"
[ ! -e "$share/velmot/config.ini" ] || fail "settings were written into the data folder"
echo "install-check: passed"
