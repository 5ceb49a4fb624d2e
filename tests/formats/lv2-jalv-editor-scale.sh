#!/usr/bin/env bash
# The editor's scale chosen in its settings menu in jalv.gtk3, a GTK 3 host that embeds
# the plug-in's X window through suil, on an Xvfb screen of its own. Each choice, larger
# or smaller, must reach jalv as the plug-in's requested size (jalv's window takes it as
# its minimum), and the plug-in's window must keep that size after jalv has laid itself
# out again, inside a window large enough for it, rather than take back the size of
# jalv's window. jalv grows its window for a larger editor but, like any GTK window
# that the user can resize, does not shrink it by itself.
# Usage: lv2-jalv-editor-scale.sh BUNDLE_DIRECTORY URI
set -euo pipefail

bundle=${1:-}
uri=${2:-}

fail() { echo "jalv: $*" >&2; exit 1; }

[ -d "$bundle" ] && [ -n "$uri" ] || fail "usage: lv2-jalv-editor-scale.sh BUNDLE_DIRECTORY URI"
for tool in xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

source "$(dirname "$0")/jalv-host.sh"
start_jalv_host "$bundle" 1920x1080

jalv.gtk3 --no-menu "$uri" >"$work/jalv.log" 2>&1 &
started+=($!)
host="$(timeout 20 xdotool search --sync --name '^Vantrel Q7$' | head -n 1)" || true
[ -n "$host" ] || fail "jalv opened no window; its log:
$(cat "$work/jalv.log")"

# The plug-in's window is the innermost of those that jalv nests under its own.
plugin_window() {
    xwininfo -tree -id "$host" | awk '/^ +0x[0-9a-f]+ / { depth = match($0, /[^ ]/); if (depth >= deepest) { deepest = depth; id = $1 } } END { print id }'
}
size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
position_of() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x " " y }'; }

# Runs the command until it succeeds, for at most SECONDS; fails if it never does.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
focus_is_one_of() {
    local focus window
    focus="$(xdotool getwindowfocus 2>/dev/null)" || return 1
    for window in "$@"; do [ "$focus" = "$((window))" ] && return 0; done
    return 1
}

# jalv's window takes the size the plug-in asked for as its minimum, so that is where
# the host shows that it heard the request.
wait_for_host_minimum() {
    local size=$1
    local heard=0
    grep -q -m 1 "program specified minimum size: ${size/x/ by }$" \
        < <(timeout 10 stdbuf -oL xprop -spy -id "$host" WM_NORMAL_HINTS 2>/dev/null) && heard=1
    started+=($!)
    [ "$heard" -eq 1 ]
}

# Whether the plug-in's window has the size and jalv's window room for it.
laid_out() {
    local got around
    got="$(size_of "$(plugin_window)")"
    around="$(size_of "$host")"
    [ "$got" = "$1" ] && [ "${around%x*}" -ge "${got%x*}" ] && [ "${around#*x}" -ge "${got#*x}" ]
}

# Opens the settings menu with a click on its button, then goes from the section header
# down to the scale with the arrow keys and picks it with Return, as a user can. The
# button is a square four fifths of the menu bar's height, from nine tenths of the bar's
# width; the bar is 9 % of the editor's height.
choose_scale() {
    local rows_down=$1 window size width height x y bar side menu
    window="$(plugin_window)"
    size="$(size_of "$window")"
    width=${size%x*}
    height=${size#*x}
    read -r x y <<<"$(position_of "$window")"
    bar=$(awk -v h="$height" 'BEGIN { printf "%d", h * 0.09 + 0.5 }')
    side=$(awk -v b="$bar" 'BEGIN { printf "%d", b * 0.8 + 0.5 }')
    xdotool mousemove $((x + $(awk -v w="$width" 'BEGIN { printf "%d", w * 0.9 + 0.5 }') + side / 2)) $((y + bar / 2)) click 1
    menu="$(timeout 10 xdotool search --sync --onlyvisible --name '^menu$' | head -n 1)" || true
    [ -n "$menu" ] || fail "the settings menu did not open"
    # The menu shows a moment before it takes the keys, which reach it through its own window
    # or the plug-in's, whichever has the keyboard focus.
    wait_until 10 focus_is_one_of "$menu" "$window" || fail "neither the settings menu nor the plug-in took the keyboard focus"
    for ((k = 0; k < rows_down; k++)); do xdotool key Down; done
    xdotool key Return
}

opened="$(size_of "$(plugin_window)")"
[ "$opened" = 1004x648 ] || fail "the editor opened at $opened, not at 100 % of this screen (1004x648)"

# Rows below the header: 1 is 50 %, 5 is 150 %. On this screen no scale from 75 % up is
# held by the window's limits, so each is the 100 % size times its factor.
failures=0
while read -r what rows_down expected; do
    choose_scale "$rows_down"
    if ! wait_for_host_minimum "$expected"; then
        echo "$what: jalv never heard a request for $expected" >&2
        failures=$((failures + 1))
        xdotool key Escape
        continue
    fi
    # jalv lays its window out again, and the plug-in's window takes its new size.
    wait_until 10 laid_out "$expected" || true
    got="$(size_of "$(plugin_window)")"
    around="$(size_of "$host")"
    if [ "$got" != "$expected" ]; then
        echo "$what: the plug-in's window is $got in jalv's $around, not $expected" >&2
        failures=$((failures + 1))
    elif [ "${around%x*}" -lt "${got%x*}" ] || [ "${around#*x}" -lt "${got#*x}" ]; then
        echo "$what: jalv's window, $around, is too small for the plug-in's $got" >&2
        failures=$((failures + 1))
    fi
done <<'EOF'
150%-after-100% 5 1506x972
75%-after-150% 2 753x486
125%-after-75% 4 1255x810
100%-after-125% 3 1004x648
EOF

[ "$failures" -eq 0 ] || fail "$failures of 4 scale choices went wrong"
echo "jalv: every scale chosen reached jalv and stayed"
