#!/usr/bin/env bash
# What a program costs while it runs on an X server: starts a private Xvfb of the
# given size, runs the command on it, lets it settle, then measures over the given
# time the CPU of the command's process tree and of Xvfb (the kernel's run time of
# every thread, /proc/<pid>/task/*/schedstat, in percent of one core) and the command's peak resident memory (VmHWM);
# then each thread of the command's process and of Xvfb, with its wake-ups (context
# switches) a second.
#
#   bench/cpu.sh [-s WxH] [-t seconds] [-w settle-seconds] [--] [command args...]
#
# Without a command it measures the built "zenuva /s" (build/release, else
# build/test) with a private, empty configuration folder, i.e. the default scene.
# A command runs with the caller's environment, so to measure a given scene:
#   XDG_CONFIG_HOME=/tmp/heavy bench/cpu.sh -- build/release/src/app/zenuva /s
# and for the idle reference:
#   bench/cpu.sh -- build/release/bench/idle_window
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size=1920x1080
seconds=60
settle=3

usage() {
    echo "usage: $0 [-s WxH] [-t seconds] [-w settle-seconds] [--] [command args...]" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        -s) [ $# -ge 2 ] || usage; size=$2; shift 2 ;;
        -t) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
        -w) [ $# -ge 2 ] || usage; settle=$2; shift 2 ;;
        -h | --help) usage ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "bad size: $size (want WxH)" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "bad time: $seconds" >&2; exit 2; }
[[ $settle =~ ^[0-9]+$ ]] || { echo "bad settle time: $settle" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
command_pid=""

# Ends the command's whole process group (it runs in a session of its own), first
# politely, then for good.
stop_command() {
    [ -n "$command_pid" ] || return 0
    if kill -0 "$command_pid" 2>/dev/null; then
        kill -TERM -- "-$command_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$command_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$command_pid" 2>/dev/null || true
    fi
    wait "$command_pid" 2>/dev/null || true
    command_pid=""
}

# shellcheck source=scripts/lib/private-xvfb.sh
source "$root/scripts/lib/private-xvfb.sh"
cleanup() {
    stop_command
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ $# -eq 0 ]; then
    program=""
    for build in release test; do
        if [ -x "$root/build/$build/src/app/zenuva" ]; then
            program="$root/build/$build/src/app/zenuva"
            break
        fi
    done
    if [ -z "$program" ]; then
        echo "no built zenuva in build/release or build/test: run scripts/run.sh or scripts/test.sh first" >&2
        exit 1
    fi
    mkdir -p "$work/config"
    export XDG_CONFIG_HOME="$work/config"
    set -- "$program" /s
fi

# shellcheck source=scripts/lib/cpu-time.sh
source "$root/scripts/lib/cpu-time.sh"
start_private_xvfb "$size" "$work" || exit 1
# The command talks to this X server whatever the caller's toolkit settings say.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

setsid "$@" >"$work/command.log" 2>&1 &
command_pid=$!

sleep "$settle"
if ! kill -0 "$command_pid" 2>/dev/null; then
    echo "the command ended before the measurement began; its output:" >&2
    cat "$work/command.log" >&2
    exit 1
fi

# Each thread of the command's process and of the X server: its id, run time in
# nanoseconds, context switches and name, one line a thread.
threads_of() {
    local task
    for task in "/proc/$1"/task/*; do
        printf '%s %s %s %s\n' "${task##*/}" "$(cut -d' ' -f1 "$task/schedstat")" \
            "$(awk '/ctxt_switches:/ { n += $2 } END { print n }' "$task/status")" \
            "$(tr ' ' _ <"$task/comm")"
    done 2>/dev/null
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
threads_of "$command_pid" >"$work/threads.before"
threads_of "$xvfb_pid" >>"$work/threads.before"
command_before=$(tree_ns "$command_pid")
xvfb_before=$(process_ns "$xvfb_pid")
start_ns=$(date +%s%N)
sleep "$seconds"
command_after=$(tree_ns "$command_pid")
xvfb_after=$(process_ns "$xvfb_pid")
end_ns=$(date +%s%N)
threads_of "$command_pid" >"$work/threads.after"
threads_of "$xvfb_pid" >>"$work/threads.after"
if ! kill -0 "$command_pid" 2>/dev/null; then
    echo "the command ended during the measurement; its output:" >&2
    cat "$work/command.log" >&2
    exit 1
fi
peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$command_pid/status")

elapsed_ms=$(((end_ns - start_ns) / 1000000))
percent() {  # nanoseconds -> percent of one core over the measured time
    awk -v t="$1" -v ms="$elapsed_ms" 'BEGIN { printf "%.2f", t / 1e4 / ms }'
}

echo "command:        $*"
echo "screen:         Xvfb $size, 24 bits; ${settle} s to settle, then $((elapsed_ms / 1000)) s measured"
echo "machine:        $(nproc) cores, load average $load at the start"
echo "command CPU:    $(percent $((command_after - command_before))) % of one core (process tree)"
echo "Xvfb CPU:       $(percent $((xvfb_after - xvfb_before))) % of one core"
echo "command peak:   $(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB resident (VmHWM)"
# Per thread, those alive throughout: what each costs and how often it wakes.
join <(sort -k1,1 "$work/threads.before") <(sort -k1,1 "$work/threads.after") | awk -v ms="$elapsed_ms" '{
    printf "thread %-16s %5.2f %% of one core, %5.1f wake-ups a second\n", $4,
        ($5 - $2) / 1e4 / ms, ($6 - $3) * 1000 / ms }'
