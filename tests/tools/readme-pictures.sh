#!/usr/bin/env bash
# The README's pictures are the ones the screenshot tool draws from the code as it is, in
# a home of its own: a change to the editor's look fails here until `make screenshots`
# has drawn them again.
# Usage: readme-pictures.sh SCREENSHOTS_BINARY DOCS_FOLDER
set -euo pipefail

tool=${1:-}
docs=${2:-}
[ -x "$tool" ] && [ -d "$docs" ] || { echo "usage: readme-pictures.sh SCREENSHOTS_BINARY DOCS_FOLDER" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$tool" "$work/snapshots" "$work/docs" >/dev/null

status=0
for picture in "$work"/docs/*.png; do
    name=$(basename "$picture")
    cmp -s "$picture" "$docs/$name" || { echo "docs/$name is not what the editor draws now: run make screenshots" >&2; status=1; }
done
exit $status
