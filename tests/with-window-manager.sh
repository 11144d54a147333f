#!/bin/sh
# Runs a test program on the display with a window manager (openbox) managing
# its windows, as on a desktop, and stops the manager afterwards.
openbox --sm-disable --config-file /dev/null >/dev/null 2>&1 &
manager=$!
# Managing once it owns the screen's window-manager selection.
for i in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
