#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the tools need;
# clang builds the ASan+UBSan build and its fuzzers.
# Safe to run again: apt only fetches what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache patch
    clang libclang-rt-14-dev
    juce-modules-source
    libasound2-dev libcurl4-gnutls-dev libflac-dev libvorbis-dev libogg-dev
    libfreetype-dev libfontconfig1-dev libgl-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxtst-dev
    libjpeg-dev libpng-dev zlib1g-dev
    lv2-dev lilv-utils sordi
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    ardour sox lv2file ecasound
    jalv jackd2 xdotool x11-utils openbox
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
