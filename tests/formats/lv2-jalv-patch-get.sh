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
source "$(dirname "$0")/jalv-host.sh"
start_jalv_host "$bundle" 1280x1024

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
