#!/usr/bin/env bash
# jalv.gtk3's generic UI asks the plug-in for its properties with a patch:Get when it
# opens, and shows what comes back. Each of the ten parameters must be answered once,
# as a patch:Set of its default, the defaults as the renderer lists them.
# Usage: lv2-jalv-patch-get.sh BUNDLE_DIRECTORY URI RENDERER
set -euo pipefail

bundle=${1:-}
uri=${2:-}
renderer=${3:-}

fail() { echo "jalv: $*" >&2; exit 1; }

[ -d "$bundle" ] && [ -n "$uri" ] && [ -x "$renderer" ] || fail "usage: lv2-jalv-patch-get.sh BUNDLE_DIRECTORY URI RENDERER"
for tool in jalv.gtk3 jackd jack_wait Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done

work="$(mktemp -d)"
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/lv2"
cp -R "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started+=($!)
read -r -t 10 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$number"
export JACK_DEFAULT_SERVER="vantrel-patch-get-$$"
jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
started+=($!)
jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "jackd did not start; its log:
$(cat "$work/jackd.log")"

# -d dumps every atom between the plug-in and the UI, each a Turtle block under a
# "## Plugin => UI" or "## UI => Plugin" line.
log="$work/jalv.log"
stdbuf -oL jalv.gtk3 --generic-ui --no-menu --dump "$uri" >"$log" 2>&1 &
jalv=$!
started+=($jalv)
# Until ten values have come back, or jalv has gone.
timeout 30 grep -m 10 "patch:value" < <(tail --pid="$jalv" -n +1 -f "$log") >"$work/values" || true
started+=($!)
grep -q "a patch:Get" "$log" || fail "jalv sent no patch:Get; its output:
$(cat "$log")"

# "id value" for each patch:Set the plug-in sent, and for each default the renderer lists.
prefix="<$uri:"
answers="$(awk -v prefix="$prefix" '
    /^## / { plugin = ($0 ~ /Plugin => UI/) }
    plugin && index($1, "patch:property") == 1 && index($2, prefix) == 1 {
        id = substr($2, length(prefix) + 1); sub(/>.*/, "", id) }
    plugin && id != "" && $1 == "patch:value" {
        value = $2; gsub(/"|\^\^.*/, "", value); print id, value + 0; id = "" }' "$log" | sort)"
# The renderer's columns: id, name, range as "low to high", default, choices.
defaults="$("$renderer" --list-params | awk 'NR > 1 { print $1, $6 + 0 }' | sort)"
[ "$answers" = "$defaults" ] || fail "the answers differ from the defaults:
$(diff <(echo "$defaults") <(echo "$answers") || true)
jalv's output:
$(cat "$log")"
echo "jalv: ten patch:Set answers, one per parameter, at its default"
