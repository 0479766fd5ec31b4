#!/usr/bin/env bash
# The saver side by side with its references, in one go: Zenuva (the default
# scene), the floor (bench/wake_floor, a process that only wakes every 60 ms), an
# idle Qt window with a 60 ms timer (bench/idle_window) and one of XScreenSaver's
# cheapest display modules (deco -root); then Zenuva's heavy scene (3 swimmers,
# 500 fireflies, every period 0: the sea changes colour on every tick) beside its
# own floor (bench/fill_floor, a window the X server fills every 60 ms); then the
# display module with each scene, drawing on the root window as XScreenSaver's
# programs line starts it (zenuva --root); with -c, another build of the saver
# (an earlier commit's, say) with each scene, so that a change is measured beside
# what it changes, in the same run; and bench/server_floor, whose X server column
# is the least the server can cost for the default scene's timeline. Each at
# every screen size, each measured several times by bench/cpu.sh. Prints a table
# of the medians: the program, the X server, both together, and the program's
# peak memory.
#
#   bench/compare.sh [-t seconds] [-r runs] [-w settle-seconds] [-s "WxH WxH ..."] [-b build]
#                    [-p "rows"] [-c reference-zenuva]
#
# Defaults: 60 s, 3 runs, 12 s to settle, 1920x1080 and 3840x2160, the programs
# of build/bench, a release build that this script configures and brings up to
# date first. Another build folder (-b) must hold the programs already. -p
# measures only the rows of those numbers, counted from 0 in the table's order
# (-p "0 3 6": the saver, deco and the module, each with the default scene);
# rows 8 and 9 are the reference saver's, with the default and the heavy scene,
# and exist only with -c; row 10 is server_floor.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=60
runs=3
settle=12
sizes="1920x1080 3840x2160"
rows=""
build="$root/build/bench"
build_given=false
reference=""
deco=/usr/libexec/xscreensaver/deco

usage() {
    echo "usage: $0 [-t seconds] [-r runs] [-w settle-seconds] [-s \"WxH ...\"] [-b build] [-p \"rows\"] [-c reference-zenuva]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        -t) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
        -r) [ $# -ge 2 ] || usage; runs=$2; shift 2 ;;
        -w) [ $# -ge 2 ] || usage; settle=$2; shift 2 ;;
        -s) [ $# -ge 2 ] || usage; sizes=$2; shift 2 ;;
        -b) [ $# -ge 2 ] || usage; build=$(cd "$2" && pwd); build_given=true; shift 2 ;;
        -p) [ $# -ge 2 ] || usage; rows=$2; shift 2 ;;
        -c) [ $# -ge 2 ] || usage; reference=$(realpath "$2"); shift 2 ;;
        *) usage ;;
    esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bad number of runs: $runs" >&2; exit 2; }

programs=(zenuva wake_floor idle_window fill_floor zenuva_module server_floor)
module="$build/src/xscreensaver/libexec/xscreensaver/zenuva"
if ! $build_given; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DZENUVA_E2E=OFF >/dev/null
    cmake --build "$build" --target "${programs[@]}" >/dev/null
fi
for program in "$build/src/app/zenuva" "$build/bench/wake_floor" "$build/bench/idle_window" \
    "$build/bench/fill_floor" "$module" "$build/bench/server_floor"; do
    [ -x "$program" ] || { echo "missing $program in $build" >&2; exit 1; }
done
[ -z "$reference" ] || [ -x "$reference" ] || { echo "missing $reference" >&2; exit 1; }
[ -x "$deco" ] || { echo "missing $deco (Debian's xscreensaver-data)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The saver's default scene: a configuration folder with no settings file. The
# heavy scene: 500 fireflies, every period 0, blinking, re-scatter and sea cycle
# on, 3 swimmers.
mkdir -p "$work/config" "$work/heavy/zenuva"
printf '%s\r\n' 500 0 0 0 1 1 1 2 0 0 0 >"$work/heavy/zenuva/ZENUVA.DEF"

names=("Zenuva, default scene" "floor: wakes every 60 ms" "idle Qt window, 60 ms timer"
    "XScreenSaver deco -root" "Zenuva, heavy scene" "floor: fills the screen every 60 ms"
    "Zenuva module --root, default scene" "Zenuva module --root, heavy scene")
if [ -n "$reference" ]; then
    names[8]="Zenuva (reference build), default scene"
    names[9]="Zenuva (reference build), heavy scene"
fi
names[10]="X server's floor for the default scene: server_floor"
command_of() {
    case $1 in
        0) echo "env XDG_CONFIG_HOME=$work/config $build/src/app/zenuva /s" ;;
        1) echo "$build/bench/wake_floor" ;;
        2) echo "$build/bench/idle_window" ;;
        3) echo "$deco -root" ;;
        4) echo "env XDG_CONFIG_HOME=$work/heavy $build/src/app/zenuva /s" ;;
        5) echo "$build/bench/fill_floor" ;;
        6) echo "env XDG_CONFIG_HOME=$work/config $module --root" ;;
        7) echo "env XDG_CONFIG_HOME=$work/heavy $module --root" ;;
        8) echo "env XDG_CONFIG_HOME=$work/config $reference /s" ;;
        9) echo "env XDG_CONFIG_HOME=$work/heavy $reference /s" ;;
        10) echo "$build/bench/server_floor" ;;
    esac
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
[ -z "$reference" ] || echo "reference build: $reference"
echo "each figure: the median of $runs runs of $seconds s (bench/cpu.sh), % of one core"
echo
echo "| program | screen | program CPU | X server CPU | together | peak memory |"
echo "|---|---|---|---|---|---|"
for size in $sizes; do
    for i in "${!names[@]}"; do
        [[ -z $rows || " $rows " == *" $i "* ]] || continue
        : >"$work/program" ; : >"$work/xserver" ; : >"$work/together" ; : >"$work/peak"
        for _ in $(seq "$runs"); do
            # shellcheck disable=SC2046  # the command is split into its words on purpose
            out=$("$root/bench/cpu.sh" -s "$size" -t "$seconds" -w "$settle" -- $(command_of "$i"))
            p=$(awk '/^command CPU:/ { print $3 }' <<<"$out")
            x=$(awk '/^Xvfb CPU:/ { print $3 }' <<<"$out")
            echo "$p" >>"$work/program"
            echo "$x" >>"$work/xserver"
            awk -v p="$p" -v x="$x" 'BEGIN { printf "%.2f\n", p + x }' >>"$work/together"
            awk '/^command peak:/ { print $3 }' <<<"$out" >>"$work/peak"
        done
        printf '| %s | %s | %.2f %% | %.2f %% | **%.2f %%** | %.0f MiB |\n' "${names[$i]}" \
            "${size/x/×}" "$(median <"$work/program")" "$(median <"$work/xserver")" \
            "$(median <"$work/together")" "$(median <"$work/peak")"
    done
done
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
