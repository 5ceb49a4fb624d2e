#!/usr/bin/env bash
# Runs a command on an X display of its own with openbox managing its windows, as a
# user's desktop does: a window the command opens gets the keyboard focus only when the
# window manager hands it over. Exits with the command's status.
set -euo pipefail

displayFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayFile" 2>/dev/null &
server=$!
trap 'kill "${manager:-}" "$server" 2>/dev/null; rm -f "$displayFile"' EXIT

for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$displayFile")"

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

"$@"
