# Sourced by the Ardour tests: a temporary folder with Ardour's configuration, caches and
# plug-in scan results under it, and a copy of the built bundle alone on the format's
# plug-in path. Needs `fail`; sets `work` (removed on exit), `copy` (the bundle's copy) and the
# variables Ardour reads.
# Usage: prepare_ardour_home VST3|LV2 PLUGIN_BUNDLE
prepare_ardour_home() {
    local format=$1 bundle=$2 fpu scanner
    # Absolute and without "..", so that it names the bundle.
    bundle="$(cd "$bundle" && pwd -P)"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7" "$work/plugins"
    # Ardour 7.3's AVX-512 mixing writes up to 7 samples past the end of a buffer whose
    # alignment differs from its source's, which corrupts the heap of an export now and
    # then, with or without a plug-in. ARDOUR_FPU_FLAGS replaces the CPU features Ardour
    # detects; these are what it detects on x86-64 less AVX-512, so it mixes with AVX.
    if [ -z "${ARDOUR_FPU_FLAGS:-}" ] && [ "$(uname -m)" = x86_64 ]; then
        fpu=$((0x1 | 0x2 | 0x4 | 0x8)) # flush-to-zero, denormals-are-zero, SSE, SSE2
        grep -qw avx /proc/cpuinfo && fpu=$((fpu | 0x10))
        grep -qw fma /proc/cpuinfo && fpu=$((fpu | 0x40))
        export ARDOUR_FPU_FLAGS=$fpu
    fi
    # A copy with an old mtime: Ardour trusts a scan cache only when it is newer, in whole
    # seconds, than the plug-in.
    cp -R "$bundle" "$work/plugins/"
    copy="$work/plugins/$(basename "$bundle")"
    find "$copy" -exec touch -d "1 hour ago" {} +
    if [ "$format" = VST3 ]; then
        # Headless Ardour never scans VST3 itself; its scanner fills the cache it reads.
        scanner="$(dpkg -L ardour | grep '/ardour-vst3-scanner$' | head -n 1)"
        [ -x "$scanner" ] || fail "Ardour's VST3 scanner is not installed"
        LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -q "$copy" || fail "Ardour's VST3 scanner rejects $copy"
        export VST3_PATH="$work/plugins" LV2_PATH="$work/none"
    else
        export LV2_PATH="$work/plugins" VST3_PATH="$work/none"
    fi
}
