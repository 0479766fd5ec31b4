#!/usr/bin/env bash
# Where a program and the X server spend their time while it runs: starts a
# private Xvfb of the given size, runs the command on it, lets it settle, then
# samples both processes with perf over the given time and prints each one's top
# entries (share of its own samples, by function), with the sample counts.
#
#   bench/profile.sh [-s WxH] [-t seconds] [-w settle-seconds] [-f hz] [-n entries]
#                    [-o folder] [-g]
#                    [--] command args...
#
# Defaults: 1920x1080, 60 s, 12 s to settle, 20000 samples a second of CPU time
# (the saver uses well under 1 % of a core: a minute then gives a few thousand
# samples), the top 15 entries. -o keeps the perf data there; -g records
# the callers too (perf report -i <folder>/xserver.data -G shows them).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size=1920x1080
seconds=60
settle=12
frequency=20000
entries=15
keep=""
callgraph=()

usage() {
    echo "usage: $0 [-s WxH] [-t seconds] [-w settle-seconds] [-f hz] [-n entries] [-o folder] [-g] [--] command args..." >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        -s) [ $# -ge 2 ] || usage; size=$2; shift 2 ;;
        -t) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
        -w) [ $# -ge 2 ] || usage; settle=$2; shift 2 ;;
        -f) [ $# -ge 2 ] || usage; frequency=$2; shift 2 ;;
        -n) [ $# -ge 2 ] || usage; entries=$2; shift 2 ;;
        -o) [ $# -ge 2 ] || usage; keep=$2; shift 2 ;;
        -g) callgraph=(--call-graph dwarf); shift ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || usage
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "bad size: $size (want WxH)" >&2; exit 2; }
# A fixed period of CPU time between samples rather than a rate, which perf
# lowers on its own for a process that is seldom on a core.
period=$((1000000000 / frequency))
command -v perf >/dev/null || { echo "perf is missing (Debian's linux-perf)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
command_pid=""
# shellcheck source=scripts/lib/private-xvfb.sh
source "$root/scripts/lib/private-xvfb.sh"
cleanup() {
    if [ -n "$command_pid" ]; then
        kill -TERM -- "-$command_pid" 2>/dev/null || true
        wait "$command_pid" 2>/dev/null || true
    fi
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_private_xvfb "$size" "$work" || exit 1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

setsid "$@" >"$work/command.log" 2>&1 &
command_pid=$!
sleep "$settle"
kill -0 "$command_pid" 2>/dev/null || { cat "$work/command.log" >&2; exit 1; }
# The program itself: the newest process of the command's session (env or a
# shell may stand before it).
program_pid=$(pgrep -s "$command_pid" -n)

sample() {  # pid output: samples the process for the measured time
    perf record -q ${callgraph[@]+"${callgraph[@]}"} -e cpu-clock -c "$period" -p "$1" -o "$2" \
        -- sleep "$seconds" 2>/dev/null
}
sample "$program_pid" "$work/program.data" &
program_perf=$!
sample "$xvfb_pid" "$work/xserver.data"
wait "$program_perf"

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work/program.data" "$work/xserver.data" "$keep/"
fi
for side in program xserver; do
    report=$(perf report -i "$work/$side.data" --stdio --no-children -g none --sort dso,sym 2>/dev/null)
    name=$([ $side = program ] && echo "$*" || echo "Xvfb $size")
    echo "== $name: $(perf script -F pid -i "$work/$side.data" 2>/dev/null | wc -l) samples"
    grep -v -e '^#' -e '^$' <<<"$report" | head -n "$entries" || true
    echo
done
