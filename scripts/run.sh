#!/usr/bin/env bash
# Installs the built VST3 and LV2 bundles for this user, renders the demo drum loop
# through the plug-in with its default settings, and says where everything went.
# Usage: scripts/run.sh [BUILD_DIR]   (default: build; run `make build` first)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="$(realpath "${1:-build}")"
artefacts="$build_dir/VantrelQ7_artefacts/Release"
vst3_bundle="$artefacts/VST3/Vantrel Q7.vst3"
lv2_bundle="$artefacts/LV2/Vantrel Q7.lv2"
standalone="$artefacts/Standalone/Vantrel Q7"
demo_dir="$build_dir/demo"

for built in "$vst3_bundle" "$lv2_bundle" "$standalone" "$build_dir/tools/vantrel-render" "$build_dir/tools/vantrel-demo-loop"; do
    [ -e "$built" ] || { echo "run.sh: $built is missing; build first (make build)" >&2; exit 1; }
done

# Copies a bundle into a folder, replacing an older copy of it.
install_bundle() {
    local bundle="$1" folder="$2"
    local installed="$folder/$(basename "$bundle")"
    mkdir -p "$folder"
    rm -rf "$installed"
    cp -R "$bundle" "$installed"
    echo "$installed"
}

vst3_installed="$(install_bundle "$vst3_bundle" "$HOME/.vst3")"
lv2_installed="$(install_bundle "$lv2_bundle" "$HOME/.lv2")"

mkdir -p "$demo_dir"
"$build_dir/tools/vantrel-demo-loop" "$demo_dir/drum-loop.wav"
"$build_dir/tools/vantrel-render" "$demo_dir/drum-loop.wav" "$demo_dir/drum-loop-shaped.wav"

cat <<REPORT
VST3 plug-in installed:  $vst3_installed
LV2 plug-in installed:   $lv2_installed
Standalone app:          $standalone
Demo drum loop:          $demo_dir/drum-loop.wav
Rendered with defaults:  $demo_dir/drum-loop-shaped.wav
REPORT
