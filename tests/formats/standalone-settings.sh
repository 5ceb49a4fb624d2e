#!/usr/bin/env bash
# The built Standalone app against what a careless or hostile hand can leave as its
# settings file, each in a home of its own on an Xvfb screen of the test's own: it must
# show its window and a one-line notice, keep the file as "Standalone.settings.refused"
# and start a new one with its defaults; a second start says nothing more. A good file,
# as JUCE writes it with the plug-in's state inside, is read: the editor opens at the
# window size that state remembers, and the file keeps its values.
# Usage: standalone-settings.sh STANDALONE_BINARY GOOD_SETTINGS_FILE
set -euo pipefail

app=${1:-}
good=${2:-}

fail() { echo "standalone: $*" >&2; exit 1; }

[ -x "$app" ] && [ -f "$good" ] || fail "usage: standalone-settings.sh STANDALONE_BINARY GOOD_SETTINGS_FILE"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

work="$(mktemp -d)"
xvfb=""
stop() { [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$number"

# The notice names the file and the reason, once; the window that shows it has this title.
notice="cannot be read:"
notice_title="Settings refused"

# Sets `folder` and `file` in a new home for the case.
new_home() {
    export HOME="$work/$1/home" XDG_CONFIG_HOME="$work/$1/config"
    folder="$XDG_CONFIG_HOME/OmbrelAudio/Vantrel Q7"
    file="$folder/Standalone.settings"
    mkdir -p "$HOME" "$folder"
}

# Repeats `text` `count` times.
repeat() { local k; for ((k = 0; k < $2; k++)); do printf '%s' "$1"; done; }

make_hostile() {
    case $1 in
        fifo) mkfifo "$file" ;;
        # Under the root JUCE looks for, or it reads no further.
        nested-100000) { printf '<PROPERTIES>'; repeat '<P>' 100000; repeat '</P>' 100000; printf '</PROPERTIES>'; } >"$file" ;;
        state-size-minus-1) printf '<PROPERTIES><VALUE name="filterState" val="-1.AAAA"/></PROPERTIES>' >"$file" ;;
        audio-setup-nested-50000)
            { printf '<PROPERTIES><VALUE name="audioSetup" val="'; repeat '&lt;P&gt;' 50000; repeat '&lt;/P&gt;' 50000
              printf '"/></PROPERTIES>'; } >"$file" ;;
        sparse-1GB) truncate -s 1G "$file" ;;
        link-to-dev-zero) ln -s /dev/zero "$file" ;;
    esac
}

# Starts the app, waits for its main window, and for the notice's window when `$1` is
# "notice"; then interrupts it as a user at a terminal would, and waits for it to quit.
# Its standard error goes to `$2`; `geometry` is the main window's.
run_app() {
    local wanted=$1 errors=$2 window status=0
    timeout -k 5 -s INT 60 "$app" 2>"$errors" &
    local pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Vantrel Q7$' 2>/dev/null | head -1)" || true
    if [ -z "$window" ]; then
        kill -INT "$pid" 2>/dev/null || true
        wait "$pid" || true
        fail "$case: no window within 30 s; standard error:
$(cat "$errors")"
    fi
    geometry="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')"
    if [ "$wanted" = notice ]; then
        timeout 10 xdotool search --sync --onlyvisible --name "^$notice_title\$" >/dev/null 2>&1 \
            || fail "$case: no \"$notice_title\" window; standard error:
$(cat "$errors")"
    fi
    kill -INT "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$case: the app ended with status $status; standard error:
$(cat "$errors")"
}

# The kind of entry at `$1`, without following a symlink.
kind_of() {
    if [ -L "$1" ]; then echo link; elif [ -p "$1" ]; then echo fifo; elif [ -f "$1" ]; then echo "file $(stat -c %s "$1")"; else echo none; fi
}

for case in fifo nested-100000 state-size-minus-1 audio-setup-nested-50000 sparse-1GB link-to-dev-zero; do
    new_home "$case"
    make_hostile "$case"
    made="$(kind_of "$file")"

    run_app notice "$work/$case/errors"
    [ "$(grep -c "$notice" "$work/$case/errors")" -eq 1 ] || fail "$case: the notice is not on standard error once:
$(cat "$work/$case/errors")"
    [ "$(kind_of "$file.refused")" = "$made" ] || fail "$case: the refused entry is not kept as Standalone.settings.refused"
    [ -f "$file" ] && grep -q '<PROPERTIES>' "$file" || fail "$case: no new settings file was written"

    run_app quiet "$work/$case/errors-again"
    ! grep -q "$notice" "$work/$case/errors-again" || fail "$case: the second start gave the notice again"
    [ "$(kind_of "$file.refused")" = "$made" ] || fail "$case: the second start changed the refused entry"
    echo "standalone: $case refused, kept as Standalone.settings.refused, the app started with its defaults"
done

case=good
new_home "$case"
cp "$good" "$file"
state="$(grep -o 'name="filterState" val="[^"]*"' "$good")"
run_app quiet "$work/$case/errors"
! grep -q "$notice" "$work/$case/errors" || fail "good: a notice for a good file:
$(cat "$work/$case/errors")"
[ ! -e "$file.refused" ] || fail "good: the good file was moved aside"
grep -qF "$state" "$file" || fail "good: the plug-in's state is gone from the file"
# The state remembers an editor 1200 pixels wide; the window adds a frame of a few pixels.
# At its defaults the editor is 1004 wide on this screen.
width=${geometry%x*}
[ "$width" -ge 1200 ] && [ "$width" -lt 1220 ] || fail "good: the window is $geometry, not the 1200 wide editor the state remembers"
echo "standalone: a good file is read: the window at the width its state remembers, the state kept"
