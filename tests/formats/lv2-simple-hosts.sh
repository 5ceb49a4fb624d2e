#!/usr/bin/env bash
# A simple LV2 host renders a drum signal through the built plug-in, at its defaults and
# with a parameter set on the host's command line (lv2file's -p, ecasound's values in
# port order), exactly as the offline renderer does with --set. lv2file gives the options
# but bounds no block length; ecasound gives no features at all, connects no atom port,
# and runs blocks longer than the plug-in prepares for when it is told nothing (8192 frames).
# Usage: lv2-simple-hosts.sh lv2file|ecasound BUNDLE_DIRECTORY URI RENDERER
set -euo pipefail

host=${1:-}
bundle=${2:-}
uri=${3:-}
renderer=${4:-}

fail() { echo "$host: $*" >&2; exit 1; }

case $host in lv2file | ecasound) ;; *) fail "usage: lv2-simple-hosts.sh lv2file|ecasound BUNDLE_DIRECTORY URI RENDERER" ;; esac
[ -d "$bundle" ] || fail "no LV2 bundle at $bundle"
[ -x "$renderer" ] || fail "no offline renderer at $renderer"
command -v "$host" >/dev/null || fail "$host is not installed (see scripts/install-deps.sh)"
command -v sox >/dev/null || fail "sox is not installed"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/lv2" "$work/out"
# The built bundle and nothing else, at the absolute path lilv needs.
cp -R "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"

# Each beat a falling kick on the left and a noise burst on the right, as in the Ardour test.
sox -R -n -r 48000 -b 32 -e floating-point -c 2 "$work/stereo.wav" \
    synth 0.25 sine 120:40 pinknoise fade l 0.001 0.25 0.24 repeat 3 gain -20 pad 0.05 0.05
# ecasound widens a mono chain to the plug-in's two inputs, the second silent: the
# reference is the left of a stereo render with a silent right.
sox "$work/stereo.wav" "$work/mono.wav" remix 1
sox "$work/stereo.wav" "$work/left.wav" remix 1 0

# The offline renderer's output for INPUT with SETTING (id=value, or "defaults").
reference() {
    local input=$1 setting=$2 output="$work/$1-$2-reference.wav"
    local set=()
    [ "$setting" = defaults ] || set=(--set "$setting")
    if [ "$input" = mono ]; then
        "$renderer" "${set[@]}" "$work/left.wav" "$work/left-$setting-reference.wav"
        sox "$work/left-$setting-reference.wav" "$output" remix 1
    else
        "$renderer" "${set[@]}" "$work/$input.wav" "$output"
    fi
}

# ecasound's values for every control port in port order: latency 0, free wheeling 0,
# enabled 1 (ecasound sets a control it is not given to 0, which would bypass the
# plug-in), then each parameter's default from the renderer's list ("id name min to max
# default ..."), or SETTING's value.
ecasound_values() {
    "$renderer" --list-params | awk -v setting="$1" '
        BEGIN { split(setting, set, "="); printf "0,0,1" }
        NR > 1 { printf ",%s", $1 == set[1] ? set[2] : $6 }'
}

# The largest sample of the difference of two files, to float precision.
peak_difference() {
    sox -V1 -m -v 1 "$1" -v -1 "$2" -t f32 - | od -An -v -f |
        awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > max) max = v } } END { printf "%.9g\n", max + 0 }'
}
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'; }

# Far above float rounding of the signal's -20 dBFS peaks, far below anything audible.
tolerance=1e-6
reference stereo defaults
reference stereo attack=12
below "$(peak_difference "$work/stereo-defaults-reference.wav" "$work/stereo.wav")" 0.01 &&
    fail "the offline renderer's output at the defaults is the dry signal: nothing to compare"
below "$(peak_difference "$work/stereo-defaults-reference.wav" "$work/stereo-attack=12-reference.wav")" 0.01 &&
    fail "the offline renderer's output with attack=12 is the one at the defaults: nothing to compare"

# Renders INPUT in blocks of BLOCK frames with SETTING into OUTPUT through the host.
render() {
    local input=$1 block=$2 setting=$3 output=$4
    local set=()
    case $host in
        lv2file)
            [ "$setting" = defaults ] || set=(-p "${setting/=/:}")
            lv2file -b "$block" "${set[@]}" -i "$input" -o "$output" "$uri" ;;
        ecasound) ecasound -q -b:"$block" -f:f32_le,"$(soxi -c "$input")",48000 \
                      -i "$input" -elv2:"$uri","$(ecasound_values "$setting")" -o "$output" ;;
    esac
}

# host, input, block frames, setting, what the case shows.
cases="
lv2file  stereo 512   defaults  its default block, no bounded block length
lv2file  stereo 512   attack=12 a control port set with -p
lv2file  stereo 512   stereo=2  a choice's port set with -p
ecasound stereo 1024  defaults  its default block, no features, no atom ports
ecasound stereo 1024  attack=12 a control port's value given in port order
ecasound stereo 1024  stereo=2  the last control port, a choice, given in port order
ecasound stereo 20000 defaults  runs longer than the 8192 frames prepared for
ecasound mono   1024  defaults  a mono chain
"
failures=0
passes=0
while read -r case_host input block setting what; do
    [ "$case_host" = "$host" ] || continue
    [ -f "$work/$input-$setting-reference.wav" ] || reference "$input" "$setting"
    output="$work/out/$input-$block-$setting.wav"
    log="$work/out/$input-$block-$setting.log"
    if ! render "$work/$input.wav" "$block" "$setting" "$output" >"$log" 2>&1 || [ ! -s "$output" ]; then
        cat "$log" >&2
        echo "$host, $input in blocks of $block, $setting ($what): no output" >&2
        failures=$((failures + 1))
        continue
    fi
    difference="$(peak_difference "$output" "$work/$input-$setting-reference.wav")"
    if [ "$(soxi -V1 -s "$output")" != "$(soxi -V1 -s "$work/$input.wav")" ] || ! below "$difference" "$tolerance"; then
        echo "$host, $input in blocks of $block, $setting ($what): differs from the offline renderer" \
             "(peak difference $difference, $(soxi -V1 -s "$output") frames)" >&2
        failures=$((failures + 1))
        continue
    fi
    echo "$host, $input in blocks of $block, $setting: peak difference from the offline renderer $difference"
    passes=$((passes + 1))
done <<<"$cases"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$passes" -gt 0 ]
