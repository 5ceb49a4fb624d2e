#!/usr/bin/env sh
# The LV2 bundle's Turtle passes lv2_validate, and each choice's scale points carry the
# plain values that hosts send and read back.
# Usage: lv2-turtle.sh BUNDLE_DIRECTORY URI
set -eu
bundle=$1
uri=$2

# lv2_validate splits its arguments on spaces, and the bundle's name has one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$bundle" "$work/bundle.lv2"

if ! lv2_validate "$work"/bundle.lv2/*.ttl > "$work/report" 2>&1; then
    grep -v '^Skipping' "$work/report"
    echo "lv2_validate finds errors in $bundle"
    exit 1
fi

# "parameter label value" for every scale point, in the order written.
sordi -o ntriples "file://$work/bundle.lv2/dsp.ttl" | awk -v prefix="<$uri:" '
    $2 == "<http://lv2plug.in/ns/lv2core#scalePoint>" && index($1, prefix) == 1 {
        owner[$3] = substr($1, length(prefix) + 1, length($1) - length(prefix) - 1); order[++n] = $3 }
    $2 == "<http://www.w3.org/2000/01/rdf-schema#label>" { label[$1] = $3 }
    $2 == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>" { split($3, v, "\""); value[$1] = v[2] }
    END { for (i = 1; i <= n; ++i) { b = order[i]; print owner[b], label[b], value[b] } }' > "$work/points"

cat > "$work/expected" <<'EOF'
power "Off" 0
power "On" 1
mode "Tight" 0
mode "Punch" 1
mode "Smooth" 2
focus "Low" 0
focus "Full" 1
focus "High" 2
listen "Output" 0
listen "Delta" 1
listen "Transient" 2
listen "Sustain" 3
EOF
sort -o "$work/points" "$work/points"
sort -o "$work/expected" "$work/expected"
if ! diff -u "$work/expected" "$work/points"; then
    echo "scale points differ from the choices' plain values"
    exit 1
fi
echo "1 passed, 0 failed"
