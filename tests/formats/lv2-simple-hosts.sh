#!/usr/bin/env bash
# A simple LV2 host renders a drum signal through the built plug-in at its defaults
# exactly as the offline renderer does. lv2file gives the options but bounds no block
# length; ecasound gives no features at all, connects no atom port, and runs blocks
# longer than the plug-in prepares for when it is told nothing (8192 frames).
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
"$renderer" "$work/stereo.wav" "$work/stereo-reference.wav"
"$renderer" "$work/left.wav" "$work/left-reference.wav"
sox "$work/left-reference.wav" "$work/mono-reference.wav" remix 1

# The largest sample of the difference of two files, to float precision.
peak_difference() {
    sox -V1 -m -v 1 "$1" -v -1 "$2" -t f32 - | od -An -v -f |
        awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > max) max = v } } END { printf "%.9g\n", max + 0 }'
}
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d < limit) }'; }

# Far above float rounding of the signal's -20 dBFS peaks, far below anything audible.
tolerance=1e-6
below "$(peak_difference "$work/stereo-reference.wav" "$work/stereo.wav")" 0.01 &&
    fail "the offline renderer's output at the defaults is the dry signal: nothing to compare"

# Renders INPUT in blocks of BLOCK frames into OUTPUT through the host.
render() {
    local input=$1 block=$2 output=$3
    case $host in
        lv2file) lv2file -b "$block" -i "$input" -o "$output" "$uri" ;;
        # ecasound sets every control port it is not given to 0, the enabled port
        # included, which would bypass the plug-in: latency 0, free wheeling 0, enabled 1.
        ecasound) ecasound -q -b:"$block" -f:f32_le,"$(soxi -c "$input")",48000 \
                      -i "$input" -elv2:"$uri",0,0,1 -o "$output" ;;
    esac
}

# host, input, block frames, what the case shows.
cases="
lv2file  stereo 512   its default block, no bounded block length
ecasound stereo 1024  its default block, no features, no atom ports
ecasound stereo 20000 runs longer than the 8192 frames prepared for
ecasound mono   1024  a mono chain
"
failures=0
passes=0
while read -r case_host input block what; do
    [ "$case_host" = "$host" ] || continue
    output="$work/out/$input-$block.wav"
    log="$work/out/$input-$block.log"
    if ! render "$work/$input.wav" "$block" "$output" >"$log" 2>&1 || [ ! -s "$output" ]; then
        cat "$log" >&2
        echo "$host, $input in blocks of $block ($what): no output" >&2
        failures=$((failures + 1))
        continue
    fi
    difference="$(peak_difference "$output" "$work/$input-reference.wav")"
    if [ "$(soxi -V1 -s "$output")" != "$(soxi -V1 -s "$work/$input.wav")" ] || ! below "$difference" "$tolerance"; then
        echo "$host, $input in blocks of $block ($what): differs from the offline renderer" \
             "(peak difference $difference, $(soxi -V1 -s "$output") frames)" >&2
        failures=$((failures + 1))
        continue
    fi
    echo "$host, $input in blocks of $block: peak difference from the offline renderer $difference"
    passes=$((passes + 1))
done <<<"$cases"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$passes" -gt 0 ]
