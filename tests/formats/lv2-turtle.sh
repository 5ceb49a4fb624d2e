#!/usr/bin/env sh
# The LV2 bundle's Turtle passes lv2_validate and offers every parameter as an input
# control port, in the parameters' order, with the plain range, units and properties
# that hosts show, and each choice's scale points at the plain values hosts send; no
# parameter is also a patch property, which a host would list twice.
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

sordi -o ntriples "file://$work/bundle.lv2/dsp.ttl" > "$work/triples"
failures=0
if grep -q -e '<http://lv2plug.in/ns/ext/patch#writable>' -e '<http://lv2plug.in/ns/ext/patch#readable>' \
           -e '<http://lv2plug.in/ns/lv2core#Parameter>' "$work/triples"; then
    echo "the parameters are still patch properties"
    failures=$((failures + 1))
fi

# One line per input control port: "index|symbol|name|default|minimum|maximum|unit|
# properties, sorted", then "point|symbol|label|value" per scale point.
awk '
    function bare(term) { sub(/^</, "", term); sub(/>$/, "", term); sub(/.*[#\/]/, "", term); return term }
    function literal() { match($0, /"[^"]*"/); return substr($0, RSTART + 1, RLENGTH - 2) }
    function sorted(list,    n, p, i, j, t, out) {
        n = split(list, p, ",")
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (p[j] < p[i]) { t = p[i]; p[i] = p[j]; p[j] = t }
        out = p[1]; for (i = 2; i <= n; ++i) out = out "," p[i]
        return out == "" ? "-" : out
    }
    $2 ~ /lv2core#index>$/ { index_of[$1] = literal() }
    $2 ~ /lv2core#symbol>$/ { symbol[$1] = literal() }
    $2 ~ /lv2core#name>$/ { name[$1] = literal() }
    $2 ~ /lv2core#default>$/ { dflt[$1] = literal() }
    $2 ~ /lv2core#minimum>$/ { minimum[$1] = literal() }
    $2 ~ /lv2core#maximum>$/ { maximum[$1] = literal() }
    $2 ~ /units#unit>$/ { unit[$1] = bare($3) }
    $2 ~ /lv2core#portProperty>$/ { property[$1] = property[$1] (property[$1] == "" ? "" : ",") bare($3) }
    $2 ~ /rdf-syntax-ns#type>$/ && $3 ~ /lv2core#InputPort>$/ { input[$1] = 1 }
    $2 ~ /rdf-syntax-ns#type>$/ && $3 ~ /lv2core#ControlPort>$/ { control[$1] = 1 }
    $2 ~ /lv2core#scalePoint>$/ { owner[$3] = $1; points[++n] = $3 }
    $2 ~ /rdf-schema#label>$/ { label[$1] = literal() }
    $2 ~ /rdf-syntax-ns#value>$/ { value[$1] = literal() }
    END {
        for (port in input)
            if (port in control)
                printf "%s|%s|%s|%s|%s|%s|%s|%s\n", index_of[port], symbol[port], name[port], dflt[port],
                       minimum[port], maximum[port], unit[port] == "" ? "-" : unit[port], sorted(property[port])
        for (i = 1; i <= n; ++i)
            printf "point|%s|%s|%s\n", symbol[owner[points[i]]], label[points[i]], value[points[i]]
    }' "$work/triples" > "$work/ports"

cat > "$work/expected" <<'END'
7|freeWheeling|Free Wheeling|0.0|0.0|1.0|-|connectionOptional,notAutomatic,notOnGUI,toggled
8|enabled|Enabled|1.0|0.0|1.0|-|connectionOptional,notAutomatic,notOnGUI,toggled
9|power|Power|1.0|0.0|1.0|-|integer,toggled
10|mode|Mode|1.0|0.0|2.0|-|enumeration,integer
11|attack|Attack|5.0|-12.0|12.0|db|-
12|sustain|Sustain|-2.5|-12.0|12.0|db|-
13|sensitivity|Sensitivity|60.0|0.0|100.0|pc|-
14|focus|Focus|1.0|0.0|2.0|-|enumeration,integer
15|punch|Punch|30.0|0.0|100.0|pc|-
16|clip|Clip|25.0|0.0|100.0|pc|-
17|mix|Mix|100.0|0.0|100.0|pc|-
18|output|Output|0.0|-12.0|12.0|db|-
19|listen|Listen|0.0|0.0|3.0|-|enumeration,integer
20|stereo|Stereo|0.0|0.0|3.0|-|enumeration,integer
point|focus|Full|1.0
point|focus|High|2.0
point|focus|Low|0.0
point|listen|Delta|1.0
point|listen|Output|0.0
point|listen|Sustain|3.0
point|listen|Transient|2.0
point|mode|Punch|1.0
point|mode|Smooth|2.0
point|mode|Tight|0.0
point|stereo|Dual|0.0
point|stereo|Linked|1.0
point|stereo|Mid|2.0
point|stereo|Side|3.0
END
sort -o "$work/expected" "$work/expected"
sort -o "$work/ports" "$work/ports"
if ! diff -u "$work/expected" "$work/ports"; then
    echo "the control ports differ from the parameters'"
    failures=$((failures + 1))
fi
echo "$((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
