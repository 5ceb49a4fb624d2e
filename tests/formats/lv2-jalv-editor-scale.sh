#!/usr/bin/env bash
# The editor's scale chosen in its settings menu in jalv.gtk3, a GTK 3 host that embeds
# the plug-in's X window through suil, under openbox on an Xvfb screen of its own, with
# real input. Every scale is chosen from every other. Each choice must reach jalv as the
# plug-in's requested size (jalv's window takes it as its minimum for a moment). jalv
# grows its window for a larger editor but, like any GTK window that the user can resize,
# never shrinks it by itself: the plug-in's window takes the size of jalv's, and the editor
# shows the chosen scale centred in it on the panel's background, with the settings button
# inside the window, where the next choice clicks it. Then the user drags jalv's window
# smaller than the last scale, which the editor then fills, and a scale chosen from there
# is centred in the window the user left.
# Usage: lv2-jalv-editor-scale.sh BUNDLE_DIRECTORY URI
set -euo pipefail

bundle=${1:-}
uri=${2:-}

fail() { echo "jalv: $*" >&2; exit 1; }

[ -d "$bundle" ] && [ -n "$uri" ] || fail "usage: lv2-jalv-editor-scale.sh BUNDLE_DIRECTORY URI"
for tool in xdotool xwininfo xprop xwd xwdtopnm openbox; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

source "$(dirname "$0")/jalv-host.sh"
source "$(dirname "$0")/../support/editor-window.sh"
start_jalv_host "$bundle" 1920x1080

openbox --sm-disable >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

jalv.gtk3 --no-menu "$uri" >"$work/jalv.log" 2>&1 &
started+=($!)
host="$(timeout 20 xdotool search --sync --name '^Vantrel Q7$' | head -n 1)" || true
[ -n "$host" ] || fail "jalv opened no window; its log:
$(cat "$work/jalv.log")"

# The plug-in's window is the innermost of those that jalv nests under its own.
plugin_window() { innermost_window "$host"; }
# Opens the settings menu with a click on its button, as the editor shown at SIZE lays it
# out, then goes from the section header down to the scale with the arrow keys and picks
# it with Return, as a user can. jalv's minimum size hint is watched from before the pick.
choose_scale() {
    local rows_down=$1 size=$2
    open_scale_menu "$(plugin_window)" "$size" "$rows_down"
    stdbuf -oL xprop -spy -id "$host" WM_NORMAL_HINTS >"$work/hints" 2>/dev/null &
    spy=$!
    xdotool key Return
}

heard_minimum() { grep -q "program specified minimum size: ${1/x/ by }$" "$work/hints"; }

# The plug-in's window filling jalv's, the editor's shown area inside the plug-in's window,
# its settings button inside both and on the screen, and the margin, if any, the panel's.
check_shown() {
    local size=$1 window around wx wy hx hy bx by ox oy
    window="$(plugin_window)"
    around="$(size_of "$host")"
    read -r wx wy <<<"$(position_of "$window")"
    read -r hx hy <<<"$(position_of "$host")"
    local got
    got="$(size_of "$window")"
    read -r bx by <<<"$(settings_button "$got" "$size")"
    read -r ox oy <<<"$(shown_origin "$got" "$size")"
    [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] || { echo "the plug-in's window, $got, is smaller than the editor's $size"; return 1; }
    # jalv shows nothing but the plug-in's window, which leaves none of it grey.
    [ "$got" = "$around" ] || { echo "the plug-in's window, $got, leaves part of jalv's, $around, grey"; return 1; }
    [ "$wx" -ge "$hx" ] && [ "$wy" -ge "$hy" ] && [ $((wx + ${got%x*})) -le $((hx + ${around%x*})) ] &&
        [ $((wy + ${got#*x})) -le $((hy + ${around#*x})) ] || { echo "the plug-in's window, $got at $wx,$wy, is not inside jalv's, $around at $hx,$hy"; return 1; }
    [ $((wx + bx)) -lt 1920 ] && [ $((wy + by)) -lt 1080 ] && [ $((wy + by)) -ge 0 ] ||
        { echo "the settings button at $((wx + bx)),$((wy + by)) is off the screen"; return 1; }
    if [ "$ox" -ge 4 ] && ! is_panel_background "$window" $((ox / 2)) $((oy + ${size#*x} / 2)); then
        echo "the margin left of the editor shown at $size in $got is $(pixel_at "$window" $((ox / 2)) $((oy + ${size#*x} / 2))), not the panel's background"
        return 1
    fi
    echo "jalv's window $around, the plug-in's $got, the editor shown at $size"
}

opened="$(size_of "$(plugin_window)")"
[ "$opened" = 1004x648 ] || fail "the editor opened at $opened, not at 100 % of this screen (1004x648)"

# Shows the scale chosen after the one shown, or fails the step.
step() {
    local from=$1 to=$2 report before
    before="$(size_of "$(plugin_window)")"
    choose_scale "$(row_of "$to")" "$(size_at "$from")"
    # A scale the plug-in's window already has the size of needs nothing from jalv.
    if [ "$before" != "$(size_at "$to")" ] && ! wait_until 10 heard_minimum "$(size_at "$to")"; then
        kill "$spy"
        echo "$to% after $from%: jalv never heard a request for $(size_at "$to")" >&2
        return 1
    fi
    kill "$spy"
    if ! wait_until 10 check_shown "$(size_at "$to")" >/dev/null; then
        echo "$to% after $from%: $(check_shown "$(size_at "$to")")" >&2
        return 1
    fi
    report="$(check_shown "$(size_at "$to")")"
    echo "$to% after $from%: $report"
}

choose_every_scale_from_every_other

# A size jalv gives after the host has answered is the user's: the user drags the
# bottom-right corner of jalv's window (Alt and the right button, openbox's resize)
# to less than the editor's 100 %, and the editor fills the window at its new size.
sleep 2.5
read -r hx hy <<<"$(position_of "$host")"
around="$(size_of "$host")"
xdotool mousemove $((hx + ${around%x*} - 20)) $((hy + ${around#*x} - 20)) sleep 0.2 keydown alt sleep 0.2 mousedown 3 sleep 0.2 \
        mousemove_relative -- -10 -10 sleep 0.2 mousemove $((hx + 880)) $((hy + 580)) sleep 0.3 mouseup 3 sleep 0.1 keyup alt
wait_until 10 bash -c '[ "$(xwininfo -id '"$host"' | awk "/Width:/ { print \$2 }")" -lt 1004 ]' ||
    fail "jalv's window, $(size_of "$host"), did not take the drag to 900 x 600"
sleep 0.5
dragged="$(size_of "$(plugin_window)")"
echo "dragged: jalv's window $(size_of "$host"), the plug-in's $dragged"
choose_scale "$(row_of 75)" "$dragged"
wait_until 10 heard_minimum "$(size_at 75)" || { kill "$spy"; fail "75% after the drag: jalv never heard a request for $(size_at 75)"; }
kill "$spy"
wait_until 10 check_shown "$(size_at 75)" >/dev/null || fail "75% after the drag: $(check_shown "$(size_at 75)")"
[ "$(size_of "$(plugin_window)")" = "$dragged" ] || fail "75% after the drag: jalv's window changed from $dragged to $(size_of "$(plugin_window)")"
echo "75% after the drag: $(check_shown "$(size_at 75)")"
echo "jalv: every scale chosen from every other reached jalv and showed whole"
