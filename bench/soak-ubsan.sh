#!/usr/bin/env bash
# The long soak: the soak test (tests/soak) built with UndefinedBehaviorSanitizer
# alone, any finding fatal, and run for many ticks (10 million unless given). It
# prints the test's own lines (the memory at rounds 1, 2, 4, 8...: resident set
# and heap in use), its result, and the wall and CPU time it took.
#
#   bench/soak-ubsan.sh [-n ticks] [-b build-folder]
#
# AddressSanitizer's cost (about 1 ms a tick) keeps it out of a run this long; the
# test command runs the short soak under both sanitizers instead. The build folder
# (build/soak-ubsan by default) is configured and brought up to date first.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ticks=10000000
build="$root/build/soak-ubsan"

usage() {
    echo "usage: $0 [-n ticks] [-b build-folder]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        -n) [ $# -ge 2 ] || usage; ticks=$2; shift 2 ;;
        -b) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
        *) usage ;;
    esac
done
[[ $ticks =~ ^[1-9][0-9]*$ ]] || { echo "bad number of ticks: $ticks" >&2; exit 2; }

ubsan="-fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$ubsan" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=undefined" \
    -DZENUVA_E2E=OFF -DZENUVA_BENCH=OFF >/dev/null
cmake --build "$build" --target soak_test >/dev/null

echo "soak: $ticks ticks, UndefinedBehaviorSanitizer, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
# Any finding ends the run with a report and a failing status.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ZENUVA_SOAK_TICKS=$ticks QT_QPA_PLATFORM=offscreen /usr/bin/time -f "soak: %e s of wall time, %U s user + %S s system CPU, %M KiB peak resident" \
    "$build/tests/soak/soak_test" || status=$?
echo "soak: exit status $status"
exit "$status"
