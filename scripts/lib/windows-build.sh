# Sourced by scripts/test.sh: the Windows build and its tests.
#
# start_wine_prefix: exports WINEPREFIX as a fresh private prefix in a temporary
#   folder, shared by every test of the run that uses Wine, and starts making it in
#   the background (wineboot takes a while) so that it is ready by the time the
#   builds are. stop_wine_prefix ends its programs and removes it.
# build_windows: cross-builds zenuva.scr for 64-bit and 32-bit Windows with the
#   presets windows-x64 and windows-x86 (build/windows-x64, build/windows-x86).
# test_windows: runs the Windows builds' tests; those of the 64-bit build run under
#   Wine, on a private Xvfb. The end-to-end tests under Wine are in the Linux build
#   (tests/e2e, given ZENUVA_WINDOWS_SCR), because they drive the X server.

# The 64-bit zenuva.scr for the end-to-end tests under Wine; empty until the Windows
# build makes one.
windows_scr() {
    local scr=$root/build/windows-x64/zenuva.scr
    [ -f "$scr" ] && echo "$scr"
    return 0
}

start_wine_prefix() {
    wine_folder=$(mktemp -d "${TMPDIR:-/tmp}/zenuva-wine-XXXXXX")
    export WINEPREFIX=$wine_folder/prefix
    (
        source "$root/scripts/lib/wine-prefix.sh"
        use_wine_prefix "$WINEPREFIX"
    ) >"$wine_folder/prefix.log" 2>&1 &
    wine_prefix_pid=$!
}

stop_wine_prefix() {
    [ -n "${wine_folder:-}" ] || return 0
    wait "$wine_prefix_pid" 2>/dev/null || true
    (
        source "$root/scripts/lib/wine-prefix.sh"
        use_wine_prefix "$WINEPREFIX"
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    )
    rm -rf "$wine_folder"
}

build_windows() {
    local preset
    for preset in windows-x64 windows-x86; do
        echo "== build/$preset"
        cmake --preset "$preset" "${launcher[@]}" >/dev/null &&
            cmake --build --preset "$preset" || return 1
    done
}

test_windows() {
    local preset status=0 work
    # The scene's and the dialog's tests make real windows: Wine needs an X server,
    # a private one for the whole run.
    work=$(mktemp -d "${TMPDIR:-/tmp}/zenuva-wine-x-XXXXXX")
    (
        source "$root/scripts/lib/private-xvfb.sh"
        start_private_xvfb 1024x768 "$work" || exit 1
        trap 'kill "$xvfb_pid"' EXIT
        for preset in windows-x64 windows-x86; do
            ctest --test-dir "$root/build/$preset" --output-on-failure -j"$jobs" || status=1
        done
        exit $status
    ) || status=1
    rm -rf "$work"
    return $status
}
