#!/usr/bin/env sh
# The LV2 bundle in the build tree is found by LV2 hosts under its URI and names itself.
# Usage: lv2-bundle.sh BUNDLE_PARENT_DIRECTORY URI NAME
set -eu
# lilv needs an absolute path.
export LV2_PATH="$(cd "$1" && pwd)"
lv2ls | grep -qxF "$2" || { echo "lv2ls does not list $2 under $1"; exit 1; }
lv2info "$2" | grep -qE "^[[:space:]]*Name:[[:space:]]+$3\$" || { echo "lv2info does not name $2 '$3'"; exit 1; }
echo "1 passed, 0 failed"
