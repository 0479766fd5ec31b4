# shellcheck shell=bash
# Sourced by the tests that run an installed program: starts "<program> /s" on a
# private Xvfb, waits for its full-screen window to take the keyboard focus,
# presses a key and checks that the saver ends with status 0.
#
# saver_until_key PROGRAM WIDTHxHEIGHT WORKDIR: returns non-zero, with the reason
# and the saver's output on stderr, when any of that fails. Sets xvfb_pid and
# saver_pid for the caller's cleanup, which ends them by their process ids.
# Needs scripts/lib/private-xvfb.sh sourced.
saver_until_key() {
    local program=$1 size=$2 work=$3
    local screen_w=${size%x*} screen_h=${size#*x}
    start_private_xvfb "$size" "$work" || return 1
    mkdir -p "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    # A settings folder of its own (no settings file: the defaults), on X11
    # whatever the caller's toolkit settings say.
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/runtime" "$program" /s >"$work/saver.log" 2>&1 &
    saver_pid=$!

    local window="" _
    for _ in $(seq 200); do
        kill -0 "$saver_pid" 2>/dev/null || break
        window=$(_saver_full_screen_window "$screen_w" "$screen_h") && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        cat "$work/saver.log" >&2
        xwininfo -root -tree >&2 || true
        echo "no full-screen window of the saver within 20 s" >&2
        return 1
    fi
    echo "full-screen window $window, ${size}"

    for _ in $(seq 100); do
        _saver_has_focus "$window" && break
        sleep 0.1
    done
    if ! _saver_has_focus "$window"; then
        echo "the saver's window did not get the keyboard focus within 10 s" >&2
        return 1
    fi
    kill -0 "$saver_pid" 2>/dev/null || { echo "the saver ended by itself" >&2; return 1; }

    xdotool key Escape
    local status=""
    for _ in $(seq 100); do
        if ! kill -0 "$saver_pid" 2>/dev/null; then
            status=0
            wait "$saver_pid" || status=$?
            saver_pid=""
            break
        fi
        sleep 0.1
    done
    if [ -z "$status" ] || [ "$status" -ne 0 ]; then
        cat "$work/saver.log" >&2
        echo "the saver did not end with status 0 within 10 s of a key press (status: ${status:-running})" >&2
        return 1
    fi
    echo "ended by a key, status 0"
}

# A window of the saver's that is viewable, at 0,0 and the size of the screen.
_saver_full_screen_window() {
    local screen_w=$1 screen_h=$2 w info
    for w in $(xdotool search --onlyvisible --pid "$saver_pid" 2>/dev/null); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q "Absolute upper-left X:  0$" <<<"$info" || continue
        grep -q "Absolute upper-left Y:  0$" <<<"$info" || continue
        grep -q "Width: $screen_w$" <<<"$info" || continue
        grep -q "Height: $screen_h$" <<<"$info" || continue
        echo "$w"
        return 0
    done
    return 1
}

# Whether the keyboard focus is on the window or on one inside it: a key goes
# there.
_saver_has_focus() {
    local window=$1 focus
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
    [ "$focus" = "$window" ] && return 0
    xwininfo -id "$window" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}

# For the caller's cleanup: ends the saver and the X server, if they run.
stop_saver_and_xvfb() {
    if [ -n "${saver_pid:-}" ] && kill -0 "$saver_pid" 2>/dev/null; then
        kill -KILL "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
    fi
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
