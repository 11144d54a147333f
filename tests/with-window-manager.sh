#!/bin/sh
# Runs a test program on the display with a window manager (openbox) managing
# its windows, as on a desktop, and stops the manager afterwards.
openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
manager=$!
# Managing once it owns the screen's window-manager selection; without it the
# test would run unmanaged and prove nothing.
managed=no
for i in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then managed=yes; break; fi
  sleep 0.1
done
if [ "$managed" = no ]; then
  echo "openbox did not take the display" >&2
  kill "$manager" 2>/dev/null
  exit 1
fi
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
