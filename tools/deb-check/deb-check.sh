#!/usr/bin/env bash
# Tries the Debian package as a new user of a clean Debian 12 would: a fresh
# system made with debootstrap, the package installed with apt, the program
# started from its desktop entry's Exec line with a file, its settings looked
# at, a screenshot taken, and the package removed again, leaving no file.
#
#   tools/deb-check/deb-check.sh build/velmot_*.deb [ROOT]
#
# Needs root, debootstrap and the network; takes a few minutes the first time.
# ROOT (default /var/tmp/velmot-deb12) is kept for the next run.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/var/tmp/velmot-deb12}
export DEBIAN_FRONTEND=noninteractive

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap </dev/null
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
for m in proc sys dev; do mountpoint -q "$root/$m" || mount --bind "/$m" "$root/$m"; done
trap 'for m in proc sys dev; do umount "$root/$m" 2>/dev/null || true; done' EXIT

cp "$deb" "$root/tmp/velmot.deb"
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=30" "$root/tmp/tone.wav"
chroot "$root" apt-get update -q >/dev/null
chroot "$root" apt-get install -y -q ./tmp/velmot.deb </dev/null | tail -1
# What the check itself uses, not the package: a display and a screenshot.
chroot "$root" apt-get install -y -q --no-install-recommends xvfb xauth imagemagick </dev/null | tail -1

cat > "$root/tmp/start-from-entry.sh" <<'INNER'
#!/bin/bash
set -u
export HOME=$(mktemp -d)
unset XDG_CONFIG_HOME
cd "$HOME"
cmd=$(sed -n 's/^Exec=//p' /usr/share/applications/velmot.desktop | sed 's|%F|/tmp/tone.wav|')
echo "started: $cmd"
$cmd >/tmp/velmot.log 2>&1 &
pid=$!
sleep 6
import -window root /tmp/velmot-shot.png
kill -TERM $pid; wait $pid; echo "ended with status $?"
echo "default playlist:"; cat "$HOME/.config/velmot/playlist.velmot"
grep -q '^/tmp/tone.wav' "$HOME/.config/velmot/playlist.velmot"
INNER
chmod +x "$root/tmp/start-from-entry.sh"
chroot "$root" xvfb-run -a -s "-screen 0 1280x800x24" /tmp/start-from-entry.sh
cp "$root/tmp/velmot-shot.png" ./velmot-deb-shot.png
echo "screenshot: ./velmot-deb-shot.png"

chroot "$root" dpkg -L velmot >"$root/tmp/velmot-files"
chroot "$root" apt-get remove --purge -y -q velmot </dev/null | tail -1
left=0
while read -r f; do [ -f "$root$f" ] && { echo "left behind: $f"; left=1; }; done <"$root/tmp/velmot-files"
[ "$left" -eq 0 ] && echo "removed cleanly"
exit "$left"
