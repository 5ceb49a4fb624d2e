# Sourced by the tests that drive the editor inside a host's window with real X input:
# window geometry, pixels, the editor's layout at each scale on a 1920x1080 screen, and
# the settings menu opened as a user opens it. Needs `fail`.

# The innermost of the windows nested under a host's window: the plug-in's own.
innermost_window() {
    xwininfo -tree -id "$1" | awk '/^ +0x[0-9a-f]+ / { depth = match($0, /[^ ]/); if (depth >= deepest) { deepest = depth; id = $1 } } END { print id }'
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

# A scale's row below the settings menu's header and the editor's size at it on this screen.
row_of() { case $1 in 50) echo 1 ;; 75) echo 2 ;; 100) echo 3 ;; 125) echo 4 ;; 150) echo 5 ;; esac; }
size_at() { case $1 in 50) echo 502x324 ;; 75) echo 753x486 ;; 100) echo 1004x648 ;; 125) echo 1255x810 ;; 150) echo 1506x972 ;; esac; }

# Where the editor shows a SIZE in the plug-in's window: centred, as JUCE centres a
# rectangle, halving each side's length separately.
shown_origin() {
    local window=$1 size=$2
    echo "$((${window%x*} / 2 - ${size%x*} / 2)) $((${window#*x} / 2 - ${size#*x} / 2))"
}

# The settings button of an editor shown at SIZE: a square four fifths of the menu bar's
# height, from nine tenths of the bar's width; the bar is 9 % of the editor's height. As
# "x y" in the plug-in's window.
settings_button() {
    local window=$1 size=$2 ox oy bar side
    read -r ox oy <<<"$(shown_origin "$window" "$size")"
    bar=$(awk -v h="${size#*x}" 'BEGIN { printf "%d", h * 0.09 + 0.5 }')
    side=$(awk -v b="$bar" 'BEGIN { printf "%d", b * 0.8 + 0.5 }')
    echo "$((ox + $(awk -v w="${size%x*}" 'BEGIN { printf "%d", w * 0.9 + 0.5 }') + side / 2)) $((oy + bar / 2))"
}

# The colour of one pixel of a window, as "r g b".
pixel_at() {
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmcut -left "$2" -top "$3" -width 1 -height 1 | pnmtoplainpnm |
        awk 'NR == 4 { print $1, $2, $3 }'
}

# The panel's background is a dark blue, neither a host's grey nor the black the wrapper
# paints where the editor is not.
is_panel_background() {
    local r g b
    read -r r g b <<<"$(pixel_at "$1" "$2" "$3")"
    [ -n "$b" ] && [ "$r" -lt 40 ] && [ "$b" -ge $((r + 5)) ]
}

# Opens the settings menu of the editor shown at SIZE in the plug-in's WINDOW with a
# click on its button, then goes from the section header down ROWS rows with the arrow
# keys, as a user can; the caller picks the row with Return.
open_scale_menu() {
    local window=$1 size=$2 rows_down=$3 x y bx by menu="" mx my click k
    read -r x y <<<"$(position_of "$window")"
    read -r bx by <<<"$(settings_button "$(size_of "$window")" "$size")"
    # A host can give the window its size a moment before the editor lays itself out
    # in it; a click that came too early is made again.
    for click in 1 2 3; do
        xdotool mousemove $((x + bx)) $((y + by)) click 1
        menu="$(timeout 4 xdotool search --sync --onlyvisible --name '^menu$' | head -n 1)" || true
        [ -n "$menu" ] && break
    done
    [ -n "$menu" ] || fail "the settings menu of the editor shown at $size did not open at $bx,$by in the plug-in's window"
    # The menu shows a moment before it takes the keys, which reach it through its own window
    # or the plug-in's, whichever has the keyboard focus. Under openbox only the first menu
    # takes it; the others leave it with the host's window until the user clicks into the menu,
    # which its header, taking no choice, lets the user do without choosing anything.
    # On a busy machine a click can come before the menu takes it, so it is made again.
    for ((click = 0; ; ++click)); do
        wait_until 2 focus_is_one_of "$menu" "$window" && break
        [ "$click" -lt 5 ] || fail "neither the settings menu nor the plug-in took the keyboard focus, even after $click clicks on the menu's header"
        read -r mx my <<<"$(position_of "$menu")"
        xdotool mousemove $((mx + 20)) $((my + 4)) click 1
    done
    for ((k = 0; k < rows_down; k++)); do xdotool key Down; done
}

# Chooses every scale from every other through the caller's `step FROM TO` (percentages),
# which says what went wrong and fails; a failed step's menu is closed and the rest go on.
choose_every_scale_from_every_other() {
    local failures=0 previous=100 scale
    for scale in 50 75 50 100 75 100 125 50 125 75 125 100 150 50 150 75 150 125 150 100; do
        step "$previous" "$scale" || { failures=$((failures + 1)); xdotool key Escape; }
        previous=$scale
    done
    [ "$failures" -eq 0 ] || fail "$failures of 20 scale choices went wrong"
}
