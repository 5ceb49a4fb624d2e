# Sourced by the jalv tests: a temporary HOME, the built bundle alone on LV2_PATH, an Xvfb
# screen without a window manager (so that nothing but jalv decides its windows' sizes) and
# a silent JACK server, all of the test's own and gone when it exits. Processes the test
# starts go into `started`; the last started is stopped first, so that jalv never outlives
# its display. Needs `fail` and sets `work`; runs under tests/support/with-private-ipc.sh.
# Usage: start_jalv_host BUNDLE_DIRECTORY SCREEN_SIZE (as 1920x1080)
start_jalv_host() {
    local bundle=$1 screen=$2 tool number
    for tool in jalv.gtk3 jackd jack_wait Xvfb; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
    done
    work="$(mktemp -d)"
    started=()
    trap stop_jalv_host EXIT
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/lv2"
    # At the absolute path lilv needs.
    cp -R "$bundle" "$work/lv2/"
    export LV2_PATH="$work/lv2"

    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    started+=($!)
    read -r -t 10 number <"$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$number"
    export JACK_DEFAULT_SERVER=vantrel-test
    jackd --no-realtime --name "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
    started+=($!)
    jack_wait --wait --timeout 10 >/dev/null 2>&1 || fail "jackd did not start; its log:
$(cat "$work/jackd.log")"
}

stop_jalv_host() {
    local k
    for ((k = ${#started[@]} - 1; k >= 0; k--)); do kill "${started[k]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
