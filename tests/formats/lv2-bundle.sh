#!/usr/bin/env sh
# The LV2 bundle in the build tree is found by LV2 hosts under its URI, names itself and
# files itself under the dynamics class (lilv reads the classes from the system's LV2 core
# bundle) and offers the defaults and the eight factory presets, which lilv lists in no
# order of the bundle's.
# Usage: lv2-bundle.sh BUNDLE_PARENT_DIRECTORY URI NAME
set -eu
# lilv needs an absolute path.
export LV2_PATH="$(cd "$1" && pwd):/usr/lib/lv2"
lv2ls | grep -qxF "$2" || { echo "lv2ls does not list $2 under $1"; exit 1; }
info=$(lv2info "$2")
echo "$info" | grep -qE "^[[:space:]]*Name:[[:space:]]+$3\$" || { echo "lv2info does not name $2 '$3'"; exit 1; }
echo "$info" | grep -qE "^[[:space:]]*Class:[[:space:]]+Dynamics Plugin\$" ||
    { echo "lv2info files $2 under $(echo "$info" | grep -m 1 'Class:'), not Dynamics Plugin"; exit 1; }

# The indented lines after "Presets:", up to the blank line that ends the list.
presets=$(echo "$info" | awk '/^[[:space:]]*Presets:/ { listing = 1; next }
                              listing && /^[[:space:]]*$/ { exit }
                              listing { sub(/^[[:space:]]+/, ""); print }' | sort)
expected=$(printf '%s\n' "Default" "Punchy Kicks" "Snare Snap" "Loop Tightener" "Bass Knock" \
                         "Smooth Rooms" "Aggro Parallel" "Tame Pokey" "Guitar Push" | sort)
[ "$presets" = "$expected" ] || { printf 'lv2info lists the presets\n%s\nwhere the defaults and the factory presets are\n%s\n' "$presets" "$expected"; exit 1; }
echo "1 passed, 0 failed"
