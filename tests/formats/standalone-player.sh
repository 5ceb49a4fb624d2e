#!/usr/bin/env bash
# The built Standalone app as a file player, driven as a user drives it: real X input
# (XTest, through xdotool) into its window under a window manager (openbox), its sound
# going to a silent JACK server of the test's own. What each step did is read where the
# user would find it again: the position the app remembers in its settings, and the file
# Export writes, which must equal vantrel-render's bit for bit at the settings of the
# plug-in's state that EDITED_SETTINGS holds ("Snare Snap" with the attack at -7.25 dB).
# DRAG_SOURCE is another application to drag a file from.
# Usage: standalone-player.sh STANDALONE_BINARY VANTREL_RENDER DRAG_SOURCE EDITED_SETTINGS
set -euo pipefail

app=${1:-}
render=${2:-}
drag_source=${3:-}
edited=${4:-}

fail() { echo "standalone-player: $*" >&2; exit 1; }

[ -x "$app" ] && [ -x "$render" ] && [ -x "$drag_source" ] && [ -f "$edited" ] \
    || fail "usage: standalone-player.sh STANDALONE_BINARY VANTREL_RENDER DRAG_SOURCE EDITED_SETTINGS"
for tool in Xvfb openbox xdotool jackd jack_wait sox xwd xwdtopnm pnmcut pnmtoplainpnm; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

work="$(mktemp -d)"
pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$number"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
export JACK_DEFAULT_SERVER="vantrel-player"
jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "jackd did not start; its log:
$(cat "$work/jackd.log")"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
folder="$XDG_CONFIG_HOME/OmbrelAudio/Vantrel Q7"
settings="$folder/Standalone.settings"
mkdir -p "$HOME" "$folder"

# Two seconds of hits at another rate than the device's, so that playback resamples.
input="$work/music/hits.wav"
mkdir -p "$work/music"
sox -n -r 44100 -c 2 -b 24 "$input" synth 2 square 3 vol 0.4 2>/dev/null
length=2.0

# The device, as the audio settings dialog would leave it.
write_device_settings() {
    local setup='&lt;DEVICESETUP deviceType=&quot;JACK&quot; audioOutputDeviceName=&quot;system&quot; audioInputDeviceName=&quot;system&quot; audioDeviceRate=&quot;48000.0&quot; audioDeviceBufferSize=&quot;256&quot;/&gt;'
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="audioSetup" val="%s"/>\n</PROPERTIES>\n' "$setup" >"$settings"
}

# The id of the first visible window named `$1` (a regular expression) within `$2` half
# seconds (30 s if not given), or nothing. A search fails outright when a window it looks
# at goes meanwhile: it is repeated.
wait_for_window() {
    local found=""
    for _ in $(seq "${2:-60}"); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" || true
        [ -n "$found" ] && break
        sleep 0.5
    done
    echo "$found"
}

# Starts the app with the arguments given and waits for its window: `window`, and its
# `width`. Its standard error goes to $work/errors.
start_app() {
    timeout -k 5 -s INT 120 "$app" "$@" 2>"$work/errors" &
    app_pid=$!
    window="$(wait_for_window '^Vantrel Q7$')"
    [ -n "$window" ] || fail "$step: no window within 30 s; standard error:
$(cat "$work/errors")"
    width="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { sub (/x.*/, "", $2); print $2 }')"
    xdotool windowactivate --sync "$window"
    wait_until_settled
    # The strip's row, below the window's title bar.
    row=$((title_bar + 17))
}

# Waits until the window's place, size and picture stay the same for half a second: a busy
# machine maps the window before the app has laid it out and takes input, and a click that
# comes sooner is lost or lands elsewhere.
wait_until_settled() {
    local last="" now
    for _ in $(seq 40); do
        now="$(xdotool getwindowgeometry "$window"; xwd -silent -id "$window" | md5sum)"
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.5
    done
}

# Waits until the strip has reported `count` finished exports, when its Export button is
# back: the file is in place a moment before that.
wait_for_export_reports() {
    for _ in $(seq 100); do
        [ "$(grep -c '^Exported ' "$work/errors")" -ge "$1" ] && return
        sleep 0.2
    done
    fail "$step: the strip never reported the export's end; standard error:
$(cat "$work/errors")"
}

quit_app() {
    local status=0
    kill -INT "$app_pid"
    wait "$app_pid" || status=$?
    [ "$status" -eq 0 ] || fail "$step: the app ended with status $status; standard error:
$(cat "$work/errors")"
}

click() { xdotool mousemove --window "$window" "$1" "$row" click 1; }
click_loop() { click 176; }
click_export() { click $((width - 46)); }
# The position bar spans what the buttons and the file's name leave.
click_position() {
    local start=$((214 + 320 + 6)) end=$((width - 92))
    click "$(awk -v s="$start" -v e="$end" -v f="$1" 'BEGIN { printf "%d", s + f * (e - s) }')"
}

# Whether JUCE's banner about the muted input shows below the strip: its light yellow.
banner_shows() {
    local pixel
    pixel="$(xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmcut -left 450 -top $((title_bar + 34 + 15)) -width 1 -height 1 \
             | pnmtoplainpnm | tail -1 | xargs)"
    [ "$pixel" = "250 250 210" ]
}

# Whether a check holds within ten seconds: a window paints in its own time, later on a
# loaded machine.
within_ten_seconds() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# The height of the title bar JUCE draws on the window, at the scale of this screen.
title_bar=30

remembered() { sed -n "s/.*name=\"$1\" val=\"\\([^\"]*\\)\".*/\\1/p" "$settings"; }
expect_position() {
    local position
    position="$(remembered playerPosition)"
    awk -v p="$position" -v lo="$1" -v hi="$2" 'BEGIN { exit !(p >= lo && p <= hi) }' \
        || fail "$step: the position is ${position:-missing} s, not within $1 to $2 s"
    echo "standalone-player: $step: at $position s"
}

step="no file: the input is muted and the banner says so"
write_device_settings
start_app
within_ten_seconds banner_shows || fail "$step: no banner"
quit_app

step="Open... chooses a file"
chosen="$work/music/chosen.flac"
sox -n -r 48000 -c 2 -b 16 "$chosen" synth 1 square 4 vol 0.4 2>/dev/null
start_app
# On a busy machine the app can miss a click that comes before it takes input: click again
# until the chooser shows.
for _ in 1 2 3; do
    click 41
    chooser="$(wait_for_window '^Open an audio file to play$' 20)"
    [ -n "$chooser" ] && break
done
[ -n "$chooser" ] || fail "$step: no file chooser"
# JUCE's own chooser at its default size: its file name box, then its Open button.
xdotool mousemove --window "$chooser" 310 436 click 1
xdotool type --delay 10 "$chosen"
xdotool mousemove --window "$chooser" 543 476 click 1
sleep 0.5
quit_app
[ "$(remembered playerFile)" = "$chosen" ] || fail "$step: the settings remember \"$(remembered playerFile)\", not the chosen file"
echo "standalone-player: $step"

step="--open, Space plays and Space stops"
start_app --open "$input"
! banner_shows || fail "$step: the banner about the muted input shows while the file replaces the input"
xdotool key space
sleep 1
xdotool key space
quit_app
[ "$(remembered playerFile)" = "$input" ] || fail "$step: the settings remember \"$(remembered playerFile)\", not the file"
expect_position 0.6 1.6

step="the remembered file opens again at the remembered position"
start_app
quit_app
expect_position 0.6 1.6

step="a click on the bar seeks"
start_app
click_position 0.75
sleep 0.3
quit_app
expect_position 1.4 1.6

step="loop on (the default): playing past the end goes on from the start"
start_app
xdotool key space
sleep 1.2
xdotool key space
quit_app
expect_position 0.6 1.1

step="loop off: playing past the end stops at the start"
start_app
click_loop
click_position 0.75
xdotool key space
sleep 1.5
quit_app
expect_position 0 0.05

step="Export renders what vantrel-render does at the plug-in's current settings"
exported="$work/music/hits (Vantrel Q7).wav"
"$render" --preset "Snare Snap" --set attack=-7.25 "$input" "$work/rendered.wav" >/dev/null 2>&1 || fail "vantrel-render failed"
state="$(grep -o '<VALUE name="filterState" val="[^"]*"/>' "$edited")"
sed -i "s|<PROPERTIES>|<PROPERTIES>$state|" "$settings"
start_app
click_export
for _ in $(seq 100); do [ -f "$exported" ] && break; sleep 0.2; done
[ -f "$exported" ] || fail "$step: no \"$(basename "$exported")\" beside the file"
cmp "$exported" "$work/rendered.wav" || fail "$step: the export differs from vantrel-render's output"
wait_for_export_reports 1
echo "standalone-player: $step: equal bit for bit"

step="a second Export asks before it replaces, and Escape keeps the file"
touch -d '2001-01-01' "$exported"
click_export
[ -n "$(wait_for_window '^Replace the export\?$')" ] || fail "$step: no question before replacing"
xdotool key Escape
sleep 1
[ "$(stat -c %Y "$exported")" = "$(date -d '2001-01-01' +%s)" ] || fail "$step: the export was replaced"
echo "standalone-player: $step"

step="Return replaces it"
click_export
[ -n "$(wait_for_window '^Replace the export\?$')" ] || fail "$step: no question before replacing"
xdotool key Return
for _ in $(seq 100); do [ "$(stat -c %Y "$exported")" != "$(date -d '2001-01-01' +%s)" ] && break; sleep 0.2; done
quit_app
[ "$(stat -c %Y "$exported")" != "$(date -d '2001-01-01' +%s)" ] || fail "$step: the export was not replaced"
cmp "$exported" "$work/rendered.wav" || fail "$step: the new export differs from vantrel-render's output"
echo "standalone-player: $step"

step="without an audio device it still opens and exports"
rm "$exported"
JACK_DEFAULT_SERVER="vantrel-player-none" start_app --open "$input"
click_export
for _ in $(seq 100); do [ -f "$exported" ] && break; sleep 0.2; done
quit_app
cmp "$exported" "$work/rendered.wav" || fail "$step: no export equal to vantrel-render's output"
echo "standalone-player: $step"

step="a missing file is reported in one line and changes nothing"
start_app --open "$work/music/missing.wav"
quit_app
[ "$(grep -c 'Cannot play .*missing.wav: it does not exist' "$work/errors")" -eq 1 ] \
    || fail "$step: not reported once on standard error:
$(cat "$work/errors")"
[ "$(remembered playerFile)" = "$input" ] || fail "$step: the remembered file changed"
echo "standalone-player: $step"

step="a file dragged from another application onto the window opens"
dropped="$work/music/dropped.aiff"
sox -n -r 48000 -c 1 -b 16 "$dropped" synth 1 square 5 vol 0.4 2>/dev/null
start_app
"$drag_source" "$dropped" &
source_pid=$!
source_window="$(wait_for_window '^File drag source$')"
[ -n "$source_window" ] || fail "$step: no window to drag from"
xdotool mousemove --window "$source_window" 100 100 mousedown 1
for k in 1 2 3 4 5; do xdotool mousemove --window "$source_window" $((100 + 10 * k)) 100; sleep 0.1; done
for k in 1 2 3 4 5; do xdotool mousemove --window "$window" $((300 + 40 * k)) 400; sleep 0.1; done
xdotool mouseup 1
timeout 10 tail --pid="$source_pid" -f /dev/null || fail "$step: the drag did not end"
quit_app
[ "$(remembered playerFile)" = "$dropped" ] || fail "$step: the settings remember \"$(remembered playerFile)\", not the dropped file"
echo "standalone-player: $step"
