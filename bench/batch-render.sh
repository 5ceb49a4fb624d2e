#!/usr/bin/env bash
# 200 one-second stereo files through the built vantrel-render: one after the other with
# the single-file command, then as one batch. Prints both times and their ratio, checks
# that the two give the same files, and fails when the batch takes more than an eighth.
set -euo pipefail

build=${1:-build}
render="$build/tools/vantrel-render"
files=200
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The renderer's user folders, away from the real ones.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" "$work/in" "$work/single"

# Slices of the 8-second demo loop, so that the files differ.
"$build/tools/vantrel-demo-loop" "$work/loop.wav"
for ((k = 1; k <= files; ++k)); do
    sox "$work/loop.wav" "$(printf '%s/in/hit-%03d.wav' "$work" "$k")" trim "$((k % 7)).$((k % 10))" 1
done

now() { date +%s.%N; }

start=$(now)
for input in "$work"/in/*.wav; do
    "$render" "$input" "$work/single/${input##*/}"
done
single=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')

start=$(now)
"$render" -o "$work/batch" "$work/in"
batch=$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')

diff -r "$work/single" "$work/batch" > /dev/null || { echo "batch-render: the batch's files differ from the single-file renders" >&2; exit 1; }

awk -v single="$single" -v batch="$batch" -v files="$files" -v cores="$(nproc)" 'BEGIN {
    printf "batch render of %d one-second stereo files on %d cores: one after the other %.2f s, as a batch %.3f s, ratio 1/%.1f (goal: 1/8 or less)\n",
           files, cores, single, batch, single / batch
    exit (batch * 8 > single) ? 1 : 0
}'
