#!/usr/bin/env bash
# jalv's console sets a parameter by its control port's symbol, as a user types it:
# `set attack 12` makes the plug-in's output of a metronome's clicks louder at each
# click's start than at the default attack, and `controls` then lists attack at 12.
# Usage: lv2-jalv-set.sh BUNDLE_DIRECTORY URI
set -euo pipefail

bundle=${1:-}
uri=${2:-}

fail() { echo "jalv: $*" >&2; exit 1; }

[ -d "$bundle" ] && [ -n "$uri" ] || fail "usage: lv2-jalv-set.sh BUNDLE_DIRECTORY URI"
for tool in jalv jack_metro jack_rec jack_connect jack_lsp sox; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done
source "$(dirname "$0")/jalv-host.sh"
start_jalv_host "$bundle" 640x480

# The console reads its commands from a pipe that stays open while it runs.
mkfifo "$work/commands"
exec 5<>"$work/commands"
stdbuf -oL jalv -x -n shaper "$uri" <&5 >"$work/jalv.log" 2>&1 &
started+=($!)
jack_metro -n clicks -b 240 -f 880 -A 0.2 -D 30 >"$work/metro.log" 2>&1 &
started+=($!)
for _ in $(seq 50); do
    jack_lsp | grep -q '^shaper:audio_out_2$' && jack_lsp | grep -q '^clicks:' && break
    sleep 0.2
done
jack_lsp | grep -q '^shaper:audio_out_2$' || fail "jalv did not start; its output:
$(cat "$work/jalv.log")"
click="$(jack_lsp | grep '^clicks:' | head -n 1)"
jack_connect "$click" shaper:audio_in_1
jack_connect "$click" shaper:audio_in_2

# Two seconds, eight clicks, of the plug-in's left output into FILE.
record() { jack_rec -f "$1" -d 2 -b 32 shaper:audio_out_1 >/dev/null 2>&1; }
peak() { sox "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'; }

record "$work/default.wav"
echo "set attack 12" >&5
sleep 0.5
record "$work/raised.wav"
echo "controls" >&5
sleep 0.5

default="$(peak "$work/default.wav")"
raised="$(peak "$work/raised.wav")"
awk -v d="$default" 'BEGIN { exit !(d > 0.01) }' || fail "no clicks came out at the default attack (peak $default)"
# Attack from +5 to +12 dB raises each click's start by several dB.
awk -v d="$default" -v r="$raised" 'BEGIN { exit !(r > d * 1.5) }' ||
    fail "set attack 12 did not raise the clicks (peak $default at the default, $raised after); jalv's output:
$(cat "$work/jalv.log")"
grep -Eq '^attack *= *12(\.0+)?$' "$work/jalv.log" || fail "jalv's controls do not list attack at 12; its output:
$(cat "$work/jalv.log")"
echo "jalv: set attack 12 raises the clicks' peak from $default to $raised"
