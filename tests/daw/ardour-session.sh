#!/usr/bin/env bash
# The built plug-in in Ardour 7, headless, on a stereo drum signal. Each case starts
# from a session whose track plays the signal through the plug-in, exported at its
# defaults twice in the same Ardour.
#   session: attack at its top, the session saved, reloaded in a fresh Ardour and
#     exported again. Checks that the plug-in processed at all, that a second export
#     repeats the first, that attack changes the sound, and that the reloaded session
#     sounds exactly as before saving.
#   programs RENDERER: each factory preset chosen in turn from Ardour's preset menu
#     sounds as RENDERER (vantrel-render) renders it; the last one edited and saved
#     reopens in a fresh Ardour with the edit heard and shown, also once Ardour has
#     read its controls back.
#   automation REFERENCE: an automation line for attack from its bottom to its top,
#     played and exported: each hit's peak rises above the one before. For VST3 the
#     export is kept as REFERENCE; for LV2, whose controls are ports, it is compared with
#     that VST3 export, which it must follow within one parameter ramp.
#   stereo: on hits of a kick panned 6 dB to the left and a noise burst 6 dB to the right,
#     an automation line for stereo at Linked for the first two hits and at Dual for the
#     last two, played and exported: each Linked hit's left/right level ratio stays nearer
#     the dry signal's than any Dual hit's does, by half at least.
#   user-preset: a VST3 user preset made from the session with attack at its top,
#     chosen from Ardour's preset menu over attack at its bottom, loads without
#     hanging Ardour and sounds as the session it was made from.
# Usage: ardour-session.sh VST3|LV2 PLUGIN_BUNDLE [session | programs RENDERER | automation REFERENCE | stereo | user-preset]
set -euo pipefail

format=${1:-}
bundle=${2:-}
scenario=${3:-session}
renderer=${4:-}
here="$(cd "$(dirname "$0")" && pwd)"

fail() { echo "$format $scenario: $*" >&2; exit 1; }

usage="usage: ardour-session.sh VST3|LV2 PLUGIN_BUNDLE [session | programs RENDERER | automation REFERENCE | stereo | user-preset]"
case $format in VST3 | LV2) ;; *) fail "$usage" ;; esac
case $scenario in
    session) ;;
    programs) [ -x "$renderer" ] || fail "$usage" ;;
    automation) [ -n "$renderer" ] || fail "$usage" ;;
    stereo) ;;
    user-preset) [ "$format" = VST3 ] || fail "user presets here are VST3 preset files" ;;
    *) fail "$usage" ;;
esac
[ -d "$bundle" ] || fail "no plug-in bundle at $bundle"
command -v ardour7-lua >/dev/null || fail "ardour7-lua is not installed"
command -v sox >/dev/null || fail "sox is not installed"

source "$here/ardour-home.sh"
prepare_ardour_home "$format" "$bundle"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$work/exports"
# The preset exports in the 32-bit float WAV format that Ardour ships.
cp "$here/float-wav.preset" "$XDG_CONFIG_HOME/ardour7/export/"

# Each beat a falling kick on the left and a noise burst on the right, with headroom for
# attack's +12 dB and silence either side for Ardour's region fades. For stereo, the two
# in both channels, the kick 6 dB lower on the right and the burst on the left.
dry="$work/dry.wav"
pan=()
[ "$scenario" = stereo ] && pan=(remix -m 1,2v0.5 1v0.5,2)
sox -R -n -r 48000 -b 32 -e floating-point -c 2 "$dry" \
    synth 0.25 sine 120:40 pinknoise fade l 0.001 0.25 0.24 repeat 3 "${pan[@]}" gain -20 pad 0.05 0.05
sox "$dry" "$work/dry-L.wav" remix 1
sox "$dry" "$work/dry-R.wav" remix 2
samples="$(soxi -s "$dry")"

# Ardour's own output is shown only when a step fails, ending with session.lua's reason.
# A step that hangs is stopped and fails, well within the test's own timeout.
step_seconds=120
ardour() {
    local status=0 reason
    timeout --kill-after=5 "$step_seconds" ardour7-lua "$here/session.lua" "$@" >"$work/ardour.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return
    cat "$work/ardour.log" >&2
    [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && fail "Ardour's $1 step hung: stopped after $step_seconds s"
    # No such line after a crash: grep's failure must not end the script before fail.
    reason="$(grep '^session.lua: ' "$work/ardour.log" | tail -n 1)" || true
    fail "Ardour's $1 step failed: ${reason:-ardour7-lua ended with status $status and no reason (a crash?)}"
}
session="$work/session"
exports="$work/exports"

# Each export Ardour should have written, of the dry signal's length.
check_exports() {
    local name
    for name in "$@"; do
        [ -s "$exports/$name.wav" ] || fail "Ardour wrote no $name.wav export"
        [ "$(soxi -V1 -s "$exports/$name.wav")" = "$samples" ] || fail "$name.wav is not $samples samples long"
    done
}

# The largest sample of the difference of two stereo files.
peak_difference() {
    sox -V1 -m -v 1 "$1" -v -1 "$2" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { max = $3 } /^Minimum amplitude/ { min = -$3 } END { print (max > min ? max : min) }'
}
# Clearly audible against the signal's -20 dBFS peaks; float rounding is far below.
differs() { awk -v d="$(peak_difference "$1" "$2")" 'BEGIN { exit !(d > 0.01) }'; }
matches() { awk -v d="$(peak_difference "$1" "$2")" 'BEGIN { exit !(d < 1e-5) }'; }
# Below -120 dBFS: an offline render that starts fresh repeats itself to the last bit.
nulls() { awk -v d="$(peak_difference "$1" "$2")" 'BEGIN { exit !(d < 1e-6) }'; }

ardour create "$session" "$format" "$work/dry-L.wav" "$work/dry-R.wav" "$samples" "$exports"
check_exports defaults defaults-again
differs "$exports/defaults.wav" "$dry" ||
    fail "the export at the defaults is the dry signal (peak difference $(peak_difference "$exports/defaults.wav" "$dry")): the plug-in did not process"
nulls "$exports/defaults-again.wav" "$exports/defaults.wav" ||
    fail "a second export in the same Ardour differs from the first (peak difference $(peak_difference "$exports/defaults-again.wav" "$exports/defaults.wav")): the plug-in kept what it played before"

session_round_trip() {
    ardour attack "$session" "$samples" "$exports"
    ardour reload "$session" "$samples" "$exports"
    check_exports attack reloaded
    differs "$exports/attack.wav" "$exports/defaults.wav" ||
        fail "attack at its top sounds like the defaults (peak difference $(peak_difference "$exports/attack.wav" "$exports/defaults.wav"))"
    matches "$exports/reloaded.wav" "$exports/attack.wav" ||
        fail "the reloaded session sounds different from before saving (peak difference $(peak_difference "$exports/reloaded.wav" "$exports/attack.wav"))"
    echo "$format: peak differences: defaults from dry $(peak_difference "$exports/defaults.wav" "$dry")," \
         "second export from first $(peak_difference "$exports/defaults-again.wav" "$exports/defaults.wav")," \
         "attack from defaults $(peak_difference "$exports/attack.wav" "$exports/defaults.wav")," \
         "reloaded from saved $(peak_difference "$exports/reloaded.wav" "$exports/attack.wav")"
}

# Twice through the factory presets, each differing from the one before, ending on the
# one that is edited; a host's program change is only now and then undone.
programs_round_trip() {
    local presets=() n=0 name
    mapfile -t presets < <("$renderer" --list-presets | sed -n '/^Factory presets:/,/^$/ { /^  /s/^  //p }')
    [ "${#presets[@]}" -ge 2 ] || fail "vantrel-render lists no factory presets"
    presets=("${presets[@]:1}" "${presets[@]}" "${presets[0]}")
    ardour programs "$session" "$samples" "$exports" "${presets[@]}"
    for name in "${presets[@]}"; do
        n=$((n + 1))
        check_exports "program-$n"
        "$renderer" --preset "$name" "$dry" "$work/rendered.wav" >/dev/null
        matches "$exports/program-$n.wav" "$work/rendered.wav" ||
            fail "\"$name\", chosen from Ardour's preset menu as choice $n, sounds different from it in vantrel-render (peak difference $(peak_difference "$exports/program-$n.wav" "$work/rendered.wav"))"
    done
    ardour reopen "$session" "$samples" "$exports"
    check_exports edited reopened reread
    differs "$exports/edited.wav" "$exports/program-$n.wav" ||
        fail "the edit of \"$name\" sounds like the preset itself"
    matches "$exports/reopened.wav" "$exports/edited.wav" ||
        fail "the reopened session sounds different from the edited preset it saved (peak difference $(peak_difference "$exports/reopened.wav" "$exports/edited.wav"))"
    matches "$exports/reread.wav" "$exports/edited.wav" ||
        fail "once Ardour read its controls, the reopened session sounds different from the edited preset it saved (peak difference $(peak_difference "$exports/reread.wav" "$exports/edited.wav"))"
    echo "$format: ${#presets[@]} programs chosen from Ardour's menu sound as rendered; the edited one reopens as saved"
}

# Ardour lists the files under ~/.vst3/presets/<maker>/<plug-in>/ as user presets; a
# preset file has the layout of the state Ardour saves in the session, base64-encoded.
user_preset_load() {
    local folder="$HOME/.vst3/presets/Ombrel Audio/Vantrel Q7"
    ardour attack "$session" "$samples" "$exports"
    mkdir -p "$folder"
    tr -d '\n' <"$session/roundtrip.ardour" | grep -o '<chunk>[^<]*</chunk>' | sed 's/<[^>]*>//g' |
        base64 -d >"$folder/Top Attack.vstpreset" || fail "the saved session holds no VST3 state"
    ardour user-preset "$session" "$samples" "$exports" "Top Attack"
    check_exports attack user-preset
    matches "$exports/user-preset.wav" "$exports/attack.wav" ||
        fail "the user preset sounds different from the session it was made from (peak difference $(peak_difference "$exports/user-preset.wav" "$exports/attack.wav"))"
    echo "$format: a user preset chosen from Ardour's menu loads and sounds as saved"
}

# The peak of each of the dry signal's four hits, in dBFS, one a line: after the 0.05 s
# of silence, every 0.25 s.
hit_peaks() {
    local hit
    for hit in 0 1 2 3; do
        sox "$1" -n trim "$(awk -v h="$hit" 'BEGIN { print 0.05 + h * 0.25 }')" 0.25 stat 2>&1 |
            awk '/^Maximum amplitude/ { max = $3 } /^Minimum amplitude/ { min = -$3 } END { printf "%.2f\n", 20 * log(max > min ? max : min) / log(10) }'
    done
}

automation_follow() {
    local reference=$renderer peaks difference
    ardour automation "$session" "$samples" "$exports"
    check_exports automation
    peaks="$(hit_peaks "$exports/automation.wav")"
    sort -n -c -u <<<"$peaks" 2>/dev/null ||
        fail "the hits' peaks do not rise with attack's automation: $(echo $peaks) dBFS"
    if [ "$format" = VST3 ]; then
        mkdir -p "$(dirname "$reference")"
        cp "$exports/automation.wav" "$reference"
        echo "$format: attack's automation raises the hits' peaks: $(echo $peaks) dBFS"
        return
    fi
    [ -s "$reference" ] || fail "no VST3 export of the automation at $reference"
    # How far attack moves along the line in one of the plug-in's 20 ms parameter ramps:
    # no hit's peak may differ from the VST3 export's by more.
    ramp_db="$(awk -v n="$samples" 'BEGIN { printf "%.3f", 24 * 0.02 / (n / 48000) }')"
    reference_peaks="$(hit_peaks "$reference")"
    worst="$(paste <(echo "$peaks") <(echo "$reference_peaks") |
        awk '{ d = $1 - $2; d = d < 0 ? -d : d; if (d > worst) worst = d } END { printf "%.2f", worst }')"
    difference="$(peak_difference "$exports/automation.wav" "$reference")"
    awk -v w="$worst" -v r="$ramp_db" 'BEGIN { exit !(w <= r) }' ||
        fail "attack's automation is followed more than one parameter ramp ($ramp_db dB) away from the VST3 export:" \
             "hits' peaks $(echo $peaks) dBFS against $(echo $reference_peaks)"
    echo "$format: attack's automation raises the hits' peaks: $(echo $peaks) dBFS, VST3 $(echo $reference_peaks);" \
         "the largest difference $worst dB, within one ramp's $ramp_db dB; peak difference of the exports" \
         "$(awk -v d="$difference" 'BEGIN { printf "%.1f", 20 * log(d) / log(10) }') dBFS"
}

# Each hit's left level against its right, in dB, one a line, as hit_peaks finds the hits.
hit_images() {
    local hit start
    for hit in 0 1 2 3; do
        start="$(awk -v h="$hit" 'BEGIN { print 0.05 + h * 0.25 }')"
        paste <(sox "$1" -n trim "$start" 0.25 remix 1 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }') \
              <(sox "$1" -n trim "$start" 0.25 remix 2 stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }') |
            awk '{ printf "%.4f\n", 20 * log($1 / $2) / log(10) }'
    done
}

stereo_follow() {
    local shifts dual linked
    # Linked to Dual in the third hit's lead-in, 20 ms before it.
    ardour stereo "$session" "$samples" "$exports" "$((48000 * 53 / 100))"
    check_exports stereo
    shifts="$(paste <(hit_images "$dry") <(hit_images "$exports/stereo.wav") |
        awk '{ d = $2 - $1; printf "%.4f\n", d < 0 ? -d : d }')"
    linked="$(sed -n 1,2p <<<"$shifts" | sort -n | tail -n 1)"
    dual="$(sed -n 3,4p <<<"$shifts" | sort -n | head -n 1)"
    awk -v d="$dual" -v l="$linked" 'BEGIN { exit !(d > 0.1 && l < d / 2) }' ||
        fail "Linked moves the image as much as Dual: each hit's shift of its left/right ratio $(echo $shifts) dB"
    echo "$format: each hit's shift of its left/right ratio, Linked then Dual: $(echo $shifts) dB"
}

case $scenario in
    session) session_round_trip ;;
    stereo) stereo_follow ;;
    automation) automation_follow ;;
    programs) programs_round_trip ;;
    user-preset) user_preset_load ;;
esac
