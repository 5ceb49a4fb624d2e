#!/usr/bin/env bash
# The built Standalone app as a new user meets it, driven by real keys alone under a window
# manager (run it through with-window-manager.sh), in a home of its own: from the moment
# its window opens, Tab reaches the save button, Return opens the save dialog, and a name
# typed at once is the one Return saves.
# Usage: standalone-keyboard.sh STANDALONE_BINARY
set -euo pipefail

app=${1:-}
fail() { echo "standalone keyboard: $*" >&2; exit 1; }
[ -x "$app" ] || fail "usage: standalone-keyboard.sh STANDALONE_BINARY"

work="$(mktemp -d)"
pid=""
stop() { [ -z "$pid" ] || kill -INT "$pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
presets="$XDG_CONFIG_HOME/OmbrelAudio/Vantrel Q7/version_1.0.1/Presets"

"$app" 2>"$work/errors" &
pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Vantrel Q7$' 2>/dev/null | head -1)" || true
[ -n "$window" ] || fail "no window within 30 s; standard error: $(cat "$work/errors")"
sleep 1

# Previous, Next, the preset button, then the save button: undo and redo have nothing to do yet.
for _ in 1 2 3 4; do xdotool key Tab; sleep 0.1; done
xdotool key Return
sleep 0.5
xdotool type --delay 30 "kick one"
xdotool key Return
for _ in $(seq 50); do [ -f "$presets/kick one.xml" ] && break; sleep 0.1; done
[ -f "$presets/kick one.xml" ] || fail "no \"kick one\" preset; the folder holds: $(ls "$presets" 2>&1)"
