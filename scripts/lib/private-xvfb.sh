# Sourced by the scripts that need an X server of their own.
#
# start_private_xvfb WxH WORKDIR: starts Xvfb of that size on a free display
# number (Xvfb picks it and writes it once it accepts connections), sets xvfb_pid
# and exports DISPLAY. Returns non-zero, with the server's log on stderr, when it
# did not start.
#
# stop_private_xvfb: ends that server, if one was started, and waits for it.
start_private_xvfb() {
    local size=$1 work=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" 9<&- &
    xvfb_pid=$!
    for _ in $(seq 200); do
        grep -q . "$work/display" 2>/dev/null && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q . "$work/display" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

stop_private_xvfb() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}
