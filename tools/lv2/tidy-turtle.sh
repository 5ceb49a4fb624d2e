#!/bin/sh
# Mends the Turtle that JUCE 7.0.5 writes into an LV2 bundle, so that it passes
# lv2_validate. Run after JUCE's own LV2 step.
# Usage: tidy-turtle.sh BUNDLE_DIR
set -eu

bundle=$1
[ -f "$bundle/dsp.ttl" ] && [ -f "$bundle/ui.ttl" ] || { echo "tidy-turtle: no dsp.ttl and ui.ttl in '$bundle'" >&2; exit 1; }
# Once only: the program key must not be declared twice.
grep -q '^plug:Program$' "$bundle/dsp.ttl" && exit 0

# Rewrites FILE through the awk program on stdin's remaining arguments, in place.
rewrite() {
    file=$1
    shift
    awk "$@" "$file" > "$file.tidy"
    mv "$file.tidy" "$file"
}

# dsp.ttl:
# - the plug-in is a dynamics plug-in, the class hosts file it under, and also a
#   doap:Project, the domain of its maintainer and release;
# - the empty mailbox would name the Turtle file itself;
# - the program key of the presets in manifest.ttl, one per factory preset, is declared
#   as a property.
rewrite "$bundle/dsp.ttl" '
    /^\ta lv2:Plugin ;$/ { print "\ta lv2:Plugin , lv2:DynamicsPlugin , doap:Project ;"; next }
    /^\t\tfoaf:mbox <> ;$/ { next }
    { print }
    END { print "plug:Program\n\ta rdf:Property ;\n\trdfs:label \"Program\" ;\n\trdfs:range xsd:int .\n" }'

# ui.ttl: JUCE lists the no-user-resize feature as extension data and the options
# interface as a feature; each stays only where it belongs.
rewrite "$bundle/ui.ttl" '
    /^\tlv2:/ { predicate = $1 }
    predicate == "lv2:extensionData" && /^\t\tui:noUserResize ,$/ { next }
    predicate == "lv2:optionalFeature" && /^\t\topts:interface ,$/ { next }
    { print }'
