#!/usr/bin/env bash
# Choosing each factory preset in an LV2 host (lv2file, through lilv's preset restore)
# renders as the offline renderer does with that preset. lilv restores a preset into the
# running instance, so the parameters glide from the defaults over the first block; the
# comparison starts after that glide.
# Usage: lv2-presets.sh BUNDLE_DIRECTORY URI RENDERER
set -euo pipefail

bundle=${1:-}
uri=${2:-}
renderer=${3:-}

fail() { echo "lv2-presets: $*" >&2; exit 1; }

[ -d "$bundle" ] || fail "no LV2 bundle at $bundle"
[ -x "$renderer" ] || fail "no offline renderer at $renderer"
command -v lv2file >/dev/null || fail "lv2file is not installed (see scripts/install-deps.sh)"
command -v sox >/dev/null || fail "sox is not installed"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/lv2"
cp -R "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"

# Each beat a falling kick on the left and a noise burst on the right.
sox -R -n -r 48000 -b 32 -e floating-point -c 2 "$work/in.wav" \
    synth 0.25 sine 120:40 pinknoise fade l 0.001 0.25 0.24 repeat 3 gain -20 pad 0.05 0.05
"$renderer" "$work/in.wav" "$work/defaults.wav"

# The largest sample of the difference of two files after the glide, to float precision.
peak_difference() {
    sox -V1 -m -v 1 "$1" -v -1 "$2" -t f32 - trim 0.1 | od -An -v -f |
        awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > max) max = v } } END { printf "%.9g\n", max + 0 }'
}
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'; }

# The renderer lists the factory presets under their heading, indented, in menu order.
presets=$("$renderer" --list-presets | awk '/^Factory presets:/ { listing = 1; next } /^$/ { listing = 0 } listing { sub(/^ +/, ""); print }')
[ "$(echo "$presets" | wc -l)" -eq 8 ] || fail "the renderer lists these factory presets: $presets"

failures=0
passes=0
while read -r preset; do
    output="$work/$preset.wav"
    "$renderer" --preset "$preset" "$work/in.wav" "$work/$preset-reference.wav"
    if ! lv2file -i "$work/in.wav" -o "$output" -P "$preset" "$uri" >"$work/log" 2>&1 || [ ! -s "$output" ]; then
        cat "$work/log" >&2
        echo "$preset: lv2file gave no output" >&2
        failures=$((failures + 1))
        continue
    fi
    if below "$(peak_difference "$output" "$work/defaults.wav")" 0.001; then
        echo "$preset: lv2file rendered the defaults, not the preset" >&2
        failures=$((failures + 1))
        continue
    fi
    difference=$(peak_difference "$output" "$work/$preset-reference.wav")
    if ! below "$difference" 1e-6; then
        echo "$preset: lv2file's render differs from the offline renderer's by up to $difference" >&2
        failures=$((failures + 1))
        continue
    fi
    passes=$((passes + 1))
done <<< "$presets"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
