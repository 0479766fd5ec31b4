#!/usr/bin/env bash
# What an idle daemon costs while it waits for the user to go idle: starts a
# display server of its own, runs the command on it, lets it settle, then measures
# over the given time the CPU of the command's own process and of the display
# server. The command's is counted twice: exactly, from the scheduler's accounting
# of its live threads, and in the kernel's 10 ms ticks for the whole process,
# threads that ended meanwhile included (a thread that ends takes its exact
# count with it).
#
#   bench/idle-cpu.sh [-d x11|sway] [-t seconds] [-w settle-seconds] [--] command args...
#
# x11 (the default) is a private Xvfb; sway a headless sway, run as the user
# nobody under root (sway asks for it) in a private runtime folder. The idle
# launcher beside the idle daemons of each, all with five minutes' idle time:
#
#   bench/idle-cpu.sh -d x11 -- build/test/src/app/zenuva-idle --timeout 300
#   bench/idle-cpu.sh -d x11 -- xss-lock -- zenuva /s     # after xset s 300
#   bench/idle-cpu.sh -d sway -- build/test/src/app/zenuva-idle --timeout 300
#   bench/idle-cpu.sh -d sway -- swayidle timeout 300 'zenuva /s'
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=60
settle=3
server=x11
while [ $# -gt 0 ]; do
    case "$1" in
        -d) server=$2; shift 2 ;;
        -t) seconds=$2; shift 2 ;;
        -w) settle=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] && [[ $server =~ ^(x11|sway)$ ]] ||
    { echo "usage: $0 [-d x11|sway] [-t seconds] [-w settle-seconds] [--] command args..." >&2; exit 2; }

# shellcheck source=scripts/lib/cpu-time.sh
source "$root/scripts/lib/cpu-time.sh"

# The whole process's user and system time in clock ticks (fields 14 and 15 of
# /proc/<pid>/stat, after the command name in parentheses).
# Context switches of the process's live threads, each a wake from sleep or a
# preemption.
process_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

process_ticks() {
    local rest
    rest=$(<"/proc/$1/stat")
    rest=${rest##*) }
    local -a f
    read -ra f <<<"$rest"
    echo $((f[11] + f[12]))
}

work="$(mktemp -d)"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
chmod 711 "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$runtime"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf 'output HEADLESS-1 resolution 1280x720\n' >"$work/sway.config"
session=(env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime")

sway_pid=""
xvfb_pid=""
command_pid=""
cleanup() {
    for pid in $command_pid $sway_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

server_pid=""
if [ "$server" = x11 ]; then
    # shellcheck source=scripts/lib/private-xvfb.sh
    source "$root/scripts/lib/private-xvfb.sh"
    start_private_xvfb 1280x720 "$work" || exit 1
    server_pid=$xvfb_pid
    session+=(DISPLAY="$DISPLAY")
    server_name="Xvfb $(dpkg-query -W -f='${Version}' xvfb 2>/dev/null || true)"
else
    "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${as_user[@]}" sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    display=""
    for _ in $(seq 100); do
        display=$(find "$runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' | head -1)
        [ -n "$display" ] && break
        sleep 0.1
    done
    [ -n "$display" ] || { echo "sway did not start:" >&2; cat "$work/sway.log" >&2; exit 1; }
    server_pid=$sway_pid
    session+=(WAYLAND_DISPLAY="$display")
    server_name="headless sway $(sway --version | awk '{ print $3 }')"
fi

"${session[@]}" "${as_user[@]}" "$@" >"$work/command.log" 2>&1 &
command_pid=$!
sleep "$settle"
kill -0 "$command_pid" 2>/dev/null || { echo "the command ended:" >&2; cat "$work/command.log" >&2; exit 1; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
command_before=$(process_ns "$command_pid")
ticks_before=$(process_ticks "$command_pid")
switches_before=$(process_switches "$command_pid")
server_before=$(process_ns "$server_pid")
start_ns=$(date +%s%N)
sleep "$seconds"
command_after=$(process_ns "$command_pid")
ticks_after=$(process_ticks "$command_pid")
switches_after=$(process_switches "$command_pid")
server_after=$(process_ns "$server_pid")
end_ns=$(date +%s%N)
kill -0 "$command_pid" 2>/dev/null || { echo "the command ended:" >&2; cat "$work/command.log" >&2; exit 1; }
elapsed_ms=$(((end_ns - start_ns) / 1000000))
percent() { awk -v t="$1" -v ms="$elapsed_ms" 'BEGIN { printf "%.2f", t / 1e4 / ms }'; }

echo "command:        $*"
echo "display server: $server_name; ${settle} s to settle, then $((elapsed_ms / 1000)) s measured"
echo "machine:        $(nproc) cores, load average $load at the start"
echo "command CPU:    $(((command_after - command_before) / 1000)) µs in its live threads, $(percent $((command_after - command_before))) % of one core"
echo "                $((ticks_after - ticks_before)) ticks of 10 ms for the whole process"
echo "wakes:          $((switches_after - switches_before)) context switches of its live threads in the measured time"
echo "server CPU:     $(percent $((server_after - server_before))) % of one core"
echo "command peak:   $(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$command_pid/status") MiB resident (VmHWM)"
