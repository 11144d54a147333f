#!/usr/bin/env bash
# A kill at any instant of the close loses nothing. The real program is
# started on a 100,000-track default playlist and settings that differ from
# what it will save, asked to end (SIGTERM) and killed (SIGKILL) 0-50 ms
# later, ROUNDS times. After each kill the playlist must be the old file or
# the new one, whole, and the settings file a settings file whose every line
# and every value is the old one or the new one.
#
# Usage: tests/kill-check.sh [BUILD_DIR] [ROUNDS]
# It needs a display; without a desktop:
#   xvfb-run -a -s "-screen 0 1280x800x24" tests/kill-check.sh build 100
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
rounds=${2:-100}
if [ -z "${DISPLAY:-}" ]; then
  echo "kill-check: needs a display; run it as: xvfb-run -a $0 $*" >&2
  exit 2
fi
command -v xdotool >/dev/null || { echo "kill-check: needs xdotool" >&2; exit 2; }

work=$(mktemp -d)
player=
cleanup() {
  [ -n "$player" ] && kill -KILL "$player" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

app=$work/app
mkdir -p "$app/res"
cp "$build/velmot" "$app/"
cp "$build"/res/*.txt "$build"/res/*.bmp "$app/res/"

# The files of the last run. The playlist has LF line ends, which the player
# writes back as CR LF; the settings hold numbers in forms it rewrites, a
# counter it raises, keys it adds, and a note of the user's it must keep.
seq -f '/music/library/artist %06g/album/track.flac' 100000 >"$work/old.velmot"
printf '%s\r\n' '[START]' 'START_VELMOT=41' 'VOLUME=$5' 'MAIN_WINDOW_VISIBLE=1' 'PLAYLIST_VISIBLE=1' \
  'LEFT_MAIN_WINDOW=0x64' 'TOP_MAIN_WINDOW=120' "; the user's own note" '[OPTIONS]' \
  'PLAYLIST_WINDOW_COLOR=0xFF0000' 'PLAY_TYPE=random' 'SKIN_MAIN_WINDOW=2' >"$work/old.ini"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the player on the old files and waits until its main window shows
# and it has settled: from then on a SIGTERM closes it the usual way.
start_player() {
  local attempt
  for attempt in 1 2 3; do
    rm -f "$app"/config.ini* "$app"/playlist.velmot*
    cp "$work/old.ini" "$app/config.ini"
    cp "$work/old.velmot" "$app/playlist.velmot"
    : >"$work/stderr"
    (cd / && exec env -u QT_QPA_PLATFORM "$app/velmot" 2>"$work/stderr") &
    player=$!
    local deadline=$(($(now_ms) + 30000)) shown=no
    while [ "$(now_ms)" -lt "$deadline" ] && kill -0 "$player" 2>/dev/null; do
      if xdotool search --onlyvisible --pid "$player" >/dev/null 2>&1; then shown=yes; break; fi
      sleep 0.02
    done
    if [ "$shown" = yes ]; then
      # The first paints and the list's first rows come after the window
      # shows, and an end request waits behind them: let them pass, so that
      # the kill falls into the close.
      sleep 0.5
      return 0
    fi
    kill -KILL "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
    player=
    # A virtual display under load now and then refuses a connection: that
    # is the display's doing, and the round starts again.
    grep -q "could not connect to display" "$work/stderr" || break
    echo "kill-check: the display refused the player a connection; starting it again" >&2
    sleep 1
  done
  echo "kill-check: the player did not show its window" >&2
  cat "$work/stderr" >&2
  exit 1
}

# One complete run gives the new files.
before=$(now_ms)
start_player
up_ms=$(($(now_ms) - before))
before=$(now_ms)
kill -TERM "$player"
wait "$player" || { echo "kill-check: the player did not end normally on SIGTERM" >&2; exit 1; }
player=
close_ms=$(($(now_ms) - before))
cp "$app/config.ini" "$work/new.ini"
cp "$app/playlist.velmot" "$work/new.velmot"
if cmp -s "$work/old.ini" "$work/new.ini" || cmp -s "$work/old.velmot" "$work/new.velmot"; then
  echo "kill-check: a complete run changed nothing; the check would prove nothing" >&2
  exit 1
fi
echo "kill-check: start until settled ${up_ms} ms, SIGTERM to end ${close_ms} ms"

# Checks a settings file left by a kill against the old and the new one:
# every line is a line of one of them (none torn, none half written), no key
# is there twice, and every key holds its old value or its new one.
check_settings() {
  awk -v oldf="$work/old.ini" -v newf="$work/new.ini" '
    function parse(file, into, lines,   line, section, key, n) {
      section = ""
      while ((getline line < file) > 0) {
        sub(/\r$/, "", line)
        lines[line] = 1
        if (line ~ /^\[/) { section = toupper(line); continue }
        n = index(line, "=")
        if (n == 0) continue
        key = section SUBSEP toupper(substr(line, 1, n - 1))
        if (key in into) { into[key] = into[key] "<twice>"; continue }
        into[key] = substr(line, n + 1)
      }
      close(file)
    }
    BEGIN {
      parse(oldf, oldv, oldl); parse(newf, newv, newl); parse(ARGV[1], gotv, gotl)
      bad = 0
      for (line in gotl)
        if (!(line in oldl) && !(line in newl)) { print "a line of neither: " line; bad = 1 }
      for (key in oldv) all[key] = 1
      for (key in newv) all[key] = 1
      for (key in gotv) all[key] = 1
      for (key in all) {
        got = (key in gotv) ? gotv[key] : "<absent>"
        was = (key in oldv) ? oldv[key] : "<absent>"
        now = (key in newv) ? newv[key] : "<absent>"
        if (got != was && got != now) {
          split(key, k, SUBSEP)
          print k[1] " " k[2] " is " got ", neither " was " nor " now
          bad = 1
        }
      }
      exit bad
    }' "$1"
}

declare -A tally
failures=0
RANDOM=${KILL_CHECK_SEED:-$$}
echo "kill-check: $rounds rounds, delays from seed ${KILL_CHECK_SEED:-$$}"
before=$(now_ms)
for ((round = 1; round <= rounds; round++)); do
  delay=$((RANDOM % 51))
  start_player
  kill -TERM "$player"
  sleep "$(printf '0.%03d' "$delay")"
  kill -KILL "$player" 2>/dev/null || true
  wait "$player" 2>/dev/null || true
  player=

  if cmp -s "$app/playlist.velmot" "$work/old.velmot"; then playlist=old
  elif cmp -s "$app/playlist.velmot" "$work/new.velmot"; then playlist=new
  else playlist=broken; fi
  if cmp -s "$app/config.ini" "$work/old.ini"; then settings=old
  elif cmp -s "$app/config.ini" "$work/new.ini"; then settings=new
  elif why=$(check_settings "$app/config.ini"); then settings=between
  else settings=broken; fi
  leftovers=$(find "$app" -maxdepth 1 -type f ! -name velmot ! -name config.ini ! -name playlist.velmot | wc -l)

  tally["playlist $playlist, settings $settings"]=$((${tally["playlist $playlist, settings $settings"]:-0} + 1))
  if [ "$playlist" = broken ] || [ "$settings" = broken ]; then
    failures=$((failures + 1))
    echo "round $round, killed ${delay} ms after SIGTERM: playlist $playlist, settings $settings" >&2
    if [ "$settings" = broken ]; then
      echo "$why" >&2
      sed 's/^/  | /' "$app/config.ini" >&2
    fi
  fi
  [ "$leftovers" -gt 0 ] && tally["unfinished new files left beside"]=$((${tally["unfinished new files left beside"]:-0} + 1))
done
echo "kill-check: $rounds rounds in $((($(now_ms) - before) / 1000)) s"
for outcome in "${!tally[@]}"; do echo "  ${tally[$outcome]} x $outcome"; done | sort -k3
if [ "$failures" -gt 0 ]; then
  echo "kill-check: FAILED: $failures rounds lost or tore a file" >&2
  exit 1
fi
echo "kill-check: every kill left whole files"
