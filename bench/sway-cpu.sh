#!/usr/bin/env bash
# What the saver costs in a Wayland session, side by side in one run: a private
# headless sway (one 1920x1080 output, pixman renderer, XWayland on), and in it,
# one after the other, "zenuva /s" on Qt's Wayland platform, the same binary
# through XWayland (QT_QPA_PLATFORM=xcb), and bench/wake_floor (a process that
# only wakes every 60 ms). For each: the CPU of the program's process tree and of
# the compositor's (sway, swaybg and XWayland), in percent of one core, measured
# from the kernel's run time of every thread over the given time.
#
#   bench/sway-cpu.sh [-t seconds] [-w settle-seconds] [-b build] [-s output-scale]
#
# Defaults: 30 s, 5 s to settle, the programs of build/test, the output at scale
# 1 (at scale 2 the saver's scene is 960x540, each of its pixels 2 x 2). sway refuses to run
# as root: under root the session and the programs run as the user nobody.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=30
settle=5
build="$root/build/test"
scale=1

usage() {
    echo "usage: $0 [-t seconds] [-w settle-seconds] [-b build] [-s output-scale]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        -t) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
        -w) [ $# -ge 2 ] || usage; settle=$2; shift 2 ;;
        -b) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
        -s) [ $# -ge 2 ] || usage; scale=$2; shift 2 ;;
        *) usage ;;
    esac
done
zenuva="$build/src/app/zenuva"
floor="$build/bench/wake_floor"
pointer="$build/tests/e2e/zenuva_virtual_pointer"
for program in "$zenuva" "$floor" "$pointer"; do
    [ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }
done

# shellcheck source=scripts/lib/cpu-time.sh
source "$root/scripts/lib/cpu-time.sh"

as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
work="$(mktemp -d)"
chmod 711 "$work"
mkdir -p "$work/home/config" "$work/runtime"
chmod 700 "$work/runtime"
[ ${#as_user[@]} -gt 0 ] && chown -R 65534:65534 "$work/home" "$work/runtime"
cat >"$work/sway.config" <<EOF
output * bg #3080c0 solid_color
output HEADLESS-1 resolution 1920x1080 scale $scale
xwayland enable
exec echo "\$DISPLAY" > $work/runtime/x-display
EOF

sway_pid=""
command_pid=""
pointer_pid=""
stop() {  # a process group, first politely, then for good
    [ -n "$1" ] || return 0
    kill -TERM -- "-$1" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    stop "$command_pid"
    stop "$pointer_pid"
    stop "$sway_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

session_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/config"
    XDG_RUNTIME_DIR="$work/runtime")
setsid "${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS=1 sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
    grep -q : "$work/runtime/x-display" 2>/dev/null && break
    sleep 0.1
done
socket=$(find "$work/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
ipc=$(find "$work/runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -1)
if [ -z "$socket" ] || ! grep -q : "$work/runtime/x-display" 2>/dev/null; then
    echo "sway did not start:" >&2
    cat "$work/sway.log" >&2
    exit 1
fi
in_session=("${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc"
    DISPLAY="$(cat "$work/runtime/x-display")")

# A pointer over the output: the headless output shows a new window once
# something changes on it, and the pointer's arrival is such a change.
setsid "${in_session[@]}" "$pointer" >"$work/pointer.log" 2>&1 &
pointer_pid=$!
nudge() {
    "${in_session[@]}" swaymsg seat - cursor set 100 100 >/dev/null
    "${in_session[@]}" swaymsg seat - cursor set 200 100 >/dev/null
}

measure() {  # label, then the command
    local label=$1
    shift
    setsid "${in_session[@]}" "$@" >"$work/command.log" 2>&1 &
    command_pid=$!
    sleep 1
    nudge
    sleep "$settle"
    if ! kill -0 "$command_pid" 2>/dev/null; then
        echo "$label ended before the measurement; its output:" >&2
        cat "$work/command.log" >&2
        exit 1
    fi
    local command_before sway_before start_ns command_after sway_after end_ns elapsed_ms
    command_before=$(tree_ns "$command_pid")
    sway_before=$(tree_ns "$sway_pid")
    start_ns=$(date +%s%N)
    sleep "$seconds"
    command_after=$(tree_ns "$command_pid")
    sway_after=$(tree_ns "$sway_pid")
    end_ns=$(date +%s%N)
    elapsed_ms=$(((end_ns - start_ns) / 1000000))
    awk -v label="$label" -v c=$((command_after - command_before)) \
        -v s=$((sway_after - sway_before)) -v ms="$elapsed_ms" \
        'BEGIN { printf "| %-34s | %9.2f | %12.2f | %10.2f |\n", label, c / 1e4 / ms, s / 1e4 / ms, (c + s) / 1e4 / ms }'
    stop "$command_pid"
    command_pid=""
}

echo "headless sway 1.7, one 1920x1080 output at scale $scale, pixman; ${settle} s to settle, ${seconds} s measured"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo
echo "| program                            | program % | compositor % | together % |"
echo "|------------------------------------|-----------|--------------|------------|"
measure "zenuva /s, Wayland" env QT_QPA_PLATFORM=wayland "$zenuva" /s
measure "zenuva /s, XWayland" env QT_QPA_PLATFORM=xcb "$zenuva" /s
measure "wake_floor (wakes every 60 ms)" "$floor"
