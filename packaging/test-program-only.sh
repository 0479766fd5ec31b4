#!/usr/bin/env bash
# The program-only build test: configures, builds and installs the program with
# -DZENUVA_PROGRAM_ONLY=ON while the files of the test and benchmark frameworks and
# of the image tools are hidden (in a private mount namespace, empty folders and
# files lie over them), then runs the installed program on a private Xvfb until a
# key ends it. So the option needs nothing beyond the development files of the
# libraries the program runs with.
#
#   packaging/test-program-only.sh <scratch-parent> <build-type> [compiler-launcher]
# The build goes into a scratch folder inside <scratch-parent>, which goes at the
# end; at the same depth as the other build trees, ccache finds their objects. Exits 77 where a
# mount namespace cannot be made (not root).
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Inside the private mount namespace: lays an empty folder or file over each path
# listed in <work>/hidden, then configures and builds in <work> and installs into
# <work>/prefix.
if [ "${1:-}" = --hidden ]; then
    work=$2
    shift 2
    mkdir "$work/empty-folder"
    touch "$work/empty-file"
    while read -r path; do
        if [ -d "$path" ]; then
            mount --bind "$work/empty-folder" "$path"
        else
            mount --bind "$work/empty-file" "$path"
        fi
    done <"$work/hidden"
    cmake -S "$source_dir" -B "$work" -G Ninja "$@" >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; echo "FAIL: configure" >&2; exit 1; }
    cmake --build "$work" -j2
    cmake --install "$work" --prefix "$work/prefix" >/dev/null
    exit 0
fi

[ $# -ge 2 ] || { echo "usage: $0 <scratch-parent> <build-type> [compiler-launcher]" >&2; exit 2; }
scratch_parent=$1
build_type=$2
launcher=${3:-}

unshare -m --propagation private true 2>/dev/null ||
    { echo "SKIP: cannot make a private mount namespace here (needs root)"; exit 77; }

# shellcheck source=scripts/lib/private-xvfb.sh
source "$source_dir/scripts/lib/private-xvfb.sh"
# shellcheck source=scripts/lib/saver-until-key.sh
source "$source_dir/scripts/lib/saver-until-key.sh"

work="$(mktemp -d -p "$scratch_parent" program-only.XXXXXX)"
cleanup() {
    local status=$?
    stop_saver_and_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

multiarch=$(gcc -print-multiarch)
test_only=(
    /usr/include/gtest /usr/include/gmock "/usr/lib/$multiarch/cmake/GTest"
    /usr/include/benchmark "/usr/lib/$multiarch/cmake/benchmark"
    "/usr/include/$multiarch/qt6/QtTest" "/usr/lib/$multiarch/cmake/Qt6Test"
    /usr/bin/convert /usr/bin/magick /usr/bin/clang++
)
hidden=()
for path in "${test_only[@]}"; do
    [ -e "$path" ] && hidden+=("$path")
done
echo "== hidden: ${hidden[*]}"

configure=(-DCMAKE_BUILD_TYPE="$build_type" -DZENUVA_PROGRAM_ONLY=ON)
[ -n "$launcher" ] && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
printf '%s\n' "${hidden[@]}" >"$work/hidden"
# Bounded well inside CTest's timeout, which kills without a chance to clean up;
# timeout ends the whole build with it.
timeout 1500 unshare -m --propagation private "${BASH_SOURCE[0]}" --hidden "$work" "${configure[@]}" ||
    { echo "FAIL: the program-only build failed or took over 25 minutes" >&2; exit 1; }

program="$work/prefix/bin/zenuva"
[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
echo "== running the installed $program /s on a private Xvfb"
saver_until_key "$program" 800x600 "$work" || { echo "FAIL: the program did not run as it should" >&2; exit 1; }
echo "PASS"
