#!/usr/bin/env bash
# The editor's scale chosen in its settings menu inside Ardour 7's GUI, with real input
# on a 1920x1080 screen under openbox (run it in tests/support/with-window-manager.sh).
# A session made beforehand holds the plug-in on a track; Ardour opens it on its dummy
# backend, the mixer shows the track, and a double-click on the plug-in's entry there
# opens the plug-in's window. Every scale is then chosen from every other. Whatever size
# Ardour gives the plug-in's window for a scale, the editor must show whole in it: the
# chosen scale where it fits, centred on the panel's background, else the largest scale
# that fits, with the settings button inside Ardour's window and on the screen, where
# the next choice clicks it. Each step prints what Ardour did with the request: the
# sizes of its window and the plug-in's. Then the user drags Ardour's plug-in window
# larger, which the editor must fill, and chooses scales from there.
# Usage: ardour-gui-scale.sh VST3|LV2 PLUGIN_BUNDLE
set -euo pipefail

format=${1:-}
bundle=${2:-}
here="$(cd "$(dirname "$0")" && pwd)"

fail() { echo "Ardour $format GUI: $*" >&2; exit 1; }

case $format in VST3 | LV2) ;; *) fail "usage: ardour-gui-scale.sh VST3|LV2 PLUGIN_BUNDLE" ;; esac
[ -d "$bundle" ] || fail "no plug-in bundle at $bundle"
for tool in ardour ardour7-lua xdotool xwininfo xwd xwdtopnm pnmcut pnmtoplainpnm; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

source "$here/ardour-home.sh"
prepare_ardour_home "$format" "$bundle"
source "$here/../support/editor-window.sh"

started=()
stop_all() {
    local k
    for ((k = ${#started[@]} - 1; k >= 0; k--)); do kill "${started[k]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all EXIT

session="$work/session"
timeout --kill-after=5 120 ardour7-lua "$here/session.lua" track "$session" "$format" >"$work/lua.log" 2>&1 ||
    fail "ardour7-lua could not make the session; its log:
$(cat "$work/lua.log")"

# The GUI starts its engine by itself only for a backend it lists and a setup it has
# saved as active: the dummy backend, which release builds hide, at 48 kHz.
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" input-channels="0" output-channels="0" active="1" use-buffered-io="0" midi-option="" lm-input="" lm-output=""/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
# Its presence tells Ardour that its first-run setup has been done.
touch "$XDG_CONFIG_HOME/ardour7/.a7"

ardour -n -a "$session/roundtrip.ardour" >"$work/ardour.log" 2>&1 &
started+=($!)
main="$(timeout 90 xdotool search --sync --onlyvisible --name '^roundtrip - Ardour$' | head -n 1)" || true
[ -n "$main" ] || fail "Ardour showed no session window; its log:
$(tail -n 30 "$work/ardour.log")"

# The mixer, where the track's strip lists the plug-in as a coloured entry: the row of
# Ardour's window with the most pixels of that dark red is the entry's middle.
plugin_entry() {
    local wx wy
    read -r wx wy <<<"$(position_of "$main")"
    xwd -silent -id "$main" | xwdtopnm 2>/dev/null | pnmtoplainpnm | awk -v wx="$wx" -v wy="$wy" '
        NR == 2 { w = $1 }
        NR > 3 { for (i = 1; i <= NF; i++) { v[n % 3] = $i
            if (n % 3 == 2 && v[0] >= 90 && v[0] <= 140 && v[0] > v[1] + 40 && v[0] > v[2] + 40) {
                p = int(n / 3); y = int(p / w); count[y]++; sum[y] += p % w }
            n++ } }
        END { for (y in count) if (count[y] > best) { best = count[y]; row = y }
              if (best >= 40) print wx + int(sum[row] / best), wy + row }'
}
# Alt+M switches between the editor and the mixer; a key that comes while Ardour is still
# busy opening the session is lost, so it is pressed again until the mixer shows.
entry=""
for _ in $(seq 12); do
    xdotool windowactivate --sync "$main" key alt+m
    for _ in 1 2 3 4 5 6; do
        sleep 0.5
        entry="$(plugin_entry)"
        [ -n "$entry" ] && break 2
    done
done
[ -n "$entry" ] || fail "Ardour's mixer shows no plug-in entry on the track"
read -r ex ey <<<"$entry"
host=""
for _ in 1 2 3; do
    xdotool mousemove "$ex" "$ey" click --repeat 2 --delay 80 1
    host="$(timeout 15 xdotool search --sync --onlyvisible --name '^Drums: Vantrel Q7' | head -n 1)" || true
    [ -n "$host" ] && break
done
[ -n "$host" ] || fail "a double-click on the plug-in's entry at $ex,$ey opened no plug-in window"
echo "Ardour's plug-in window: $(xdotool getwindowname "$host")"

# The plug-in's window, below the bar of presets and bypass that Ardour puts above it.
plugin_window() { innermost_window "$host"; }
# Both windows' sizes and places, which Ardour has stopped changing for a second.
geometry() { local w; w="$(plugin_window)"; echo "$(size_of "$host") $(position_of "$host") $(size_of "$w") $(position_of "$w")"; }
settled() {
    local last now k
    last="$(geometry)"
    for k in 1 2 3 4; do
        sleep 0.25
        now="$(geometry)"
        [ "$now" = "$last" ] || return 1
    done
}

# What the editor shows in a plug-in's window of WINDOW's size for the scale chosen:
# that scale where it fits, else the largest that fits, else the smallest.
expected_shown() {
    local window=$1 chosen=$2 scale size fit
    fit="$(size_at 50)"
    for scale in 50 75 100 125 150; do
        size="$(size_at "$scale")"
        [ "${size%x*}" -le "${window%x*}" ] && [ "${size#*x}" -le "${window#*x}" ] && fit=$size
        [ "$scale" = "$chosen" ] && break
    done
    echo "$fit"
}

# The editor shown at SIZE whole in the part of the plug-in's window that Ardour's window
# and the screen show, its settings button with it, and the margin, if any, the panel's.
check_shown() {
    local size=$1 window got around wx wy hx hy ox oy bx by left top right bottom
    window="$(plugin_window)"
    got="$(size_of "$window")"
    around="$(size_of "$host")"
    read -r wx wy <<<"$(position_of "$window")"
    read -r hx hy <<<"$(position_of "$host")"
    read -r ox oy <<<"$(shown_origin "$got" "$size")"
    read -r bx by <<<"$(settings_button "$got" "$size")"
    left=$((wx + ox)) top=$((wy + oy)) right=$((wx + ox + ${size%x*})) bottom=$((wy + oy + ${size#*x}))
    [ "$left" -ge "$hx" ] && [ "$top" -ge "$hy" ] && [ "$right" -le $((hx + ${around%x*})) ] &&
        [ "$bottom" -le $((hy + ${around#*x})) ] && [ "$left" -ge 0 ] && [ "$top" -ge 0 ] &&
        [ "$right" -le 1920 ] && [ "$bottom" -le 1080 ] ||
        { echo "the editor shown at $size in the plug-in's window, $got at $wx,$wy, is cut off by Ardour's, $around at $hx,$hy, or the screen"; return 1; }
    [ $((wx + bx)) -lt $((hx + ${around%x*})) ] && [ $((wy + by)) -lt $((hy + ${around#*x})) ] ||
        { echo "the settings button at $((wx + bx)),$((wy + by)) is outside Ardour's window"; return 1; }
    if [ "$ox" -ge 4 ] && ! is_panel_background "$window" $((ox / 2)) $((oy + ${size#*x} / 2)); then
        echo "the margin left of the editor shown at $size in $got is $(pixel_at "$window" $((ox / 2)) $((oy + ${size#*x} / 2))), not the panel's background"
        return 1
    fi
    echo "Ardour's window $around, the plug-in's $got, the editor shown at $size"
}

# The plug-in's window starts at a pixel and takes the editor's size a moment later.
opened_at_100() { [ "$(size_of "$(plugin_window)")" = "$(size_at 100)" ]; }
wait_until 10 opened_at_100 || true
opened="$(size_of "$(plugin_window)")"
[ "$opened" = "$(size_at 100)" ] || fail "the editor opened at $opened, not at 100 % of this screen ($(size_at 100))"
shown=$opened

# Chooses a scale from the one shown, or fails the step; then `shown` is what the editor shows.
# FROM is the scale chosen before (a percentage) or what happened instead.
step() {
    local from=$1 to=$2 expected
    [[ $from =~ ^[0-9]+$ ]] && from="$from%"
    open_scale_menu "$(plugin_window)" "$shown" "$(row_of "$to")"
    xdotool key Return
    sleep 0.5
    wait_until 10 settled || true
    expected="$(expected_shown "$(size_of "$(plugin_window)")" "$to")"
    if ! wait_until 5 check_shown "$expected" >/dev/null; then
        echo "$to% after $from: $(check_shown "$expected")" >&2
        return 1
    fi
    shown=$expected
    echo "$to% after $from: $(check_shown "$expected")"
}

choose_every_scale_from_every_other

# A size Ardour gives after the editor has asked is the user's. Ardour's plug-in window
# never gets smaller than the plug-in's window asks (GTK takes that as the least), so the
# user drags its bottom-right corner (Alt and the right button, openbox's resize) out to
# 1300 x 900, and the editor fills the plug-in's window.
echo "Ardour's size hints for its plug-in window: $(xprop -id "$host" WM_NORMAL_HINTS | awk '/minimum size|maximum size/' | sed 's/^[[:space:]]*//' | paste -sd ';' -)"
sleep 2.5
before="$(size_of "$host")"
read -r hx hy <<<"$(position_of "$host")"
xdotool mousemove $((hx + ${before%x*} - 20)) $((hy + ${before#*x} - 20)) sleep 0.2 keydown alt sleep 0.2 mousedown 3 sleep 0.2 \
        mousemove_relative -- 10 10 sleep 0.2 mousemove $((hx + 1300)) $((hy + 900)) sleep 0.3 mouseup 3 sleep 0.1 keyup alt
wider_than_100() { local size; size="$(size_of "$host")"; [ "${size%x*}" -gt 1004 ]; }
wait_until 10 wider_than_100 ||
    fail "Ardour's plug-in window, $(size_of "$host"), did not take the drag to 1300 x 900"
sleep 0.5
wait_until 10 settled || true
dragged="$(size_of "$(plugin_window)")"
wait_until 5 check_shown "$dragged" >/dev/null || fail "after the drag: $(check_shown "$dragged")"
echo "dragged: $(check_shown "$dragged")"
shown=$dragged
step "the drag" 75 || fail "75% after the drag went wrong"
step 75 150 || fail "150% after the drag and 75% went wrong"
# The last scale shown is where its settings button opens the menu.
open_scale_menu "$(plugin_window)" "$shown" 0
xdotool key Escape
echo "Ardour $format: every scale chosen from every other showed whole in Ardour's window"
