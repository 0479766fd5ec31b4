#!/usr/bin/env bash
# The test command: installs what is missing, then builds and tests each build
# folder in turn through CTest, and checks at the end that the tests installed or
# removed no Debian package. Works from any folder; exits non-zero when anything
# fails.
#
#   build/test  the release build with debug information: every test (unit, e2e,
#               fuzz, soak, package)
#   build/asan  the unit and soak tests under AddressSanitizer and
#               UndefinedBehaviorSanitizer
#   build/windows-x64, build/windows-x86
#               the Windows build: zenuva.scr cross-built for 64-bit and 32-bit
#               Windows, its unit tests run under Wine on a private Xvfb; build/test
#               then runs the end-to-end tests of the 64-bit zenuva.scr under Wine
#               (e2e_wine), all in one private Wine prefix
#
# Another build folder (a cross-build, say) is one more build_and_test line below,
# with its own CMake arguments, e.g. a toolchain file.
#
# Compiles go through ccache when it is there, with paths taken relative to the
# repository, so that another clone of it hits the same cache.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/lib/windows-build.sh

bash scripts/install-deps.sh test
packages_before="$(dpkg -l)"

jobs=2
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

failed=()
# build_and_test <folder> <build target> <ctest selection> [cmake arguments...]
#   Configures build/<folder> with the arguments, builds the target and runs the
#   selected tests ("" for all of them). A failed build or test is recorded and
#   the next folder goes on.
build_and_test() {
  local folder=$1 target=$2 selection=$3
  shift 3
  local dir="$root/build/$folder"
  echo "== build/$folder"
  # shellcheck disable=SC2086  # the selection is a list of ctest arguments
  if cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null &&
    cmake --build "$dir" --target "$target" -j"$jobs" &&
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" $selection; then
    return 0
  fi
  failed+=("build/$folder")
}

# The Windows step first: build/test's end-to-end tests run its zenuva.scr. Wine's
# prefix is made in the background meanwhile.
start_wine_prefix
trap stop_wine_prefix EXIT
trap "exit 1" INT TERM
echo "== the Windows build"
build_windows && test_windows || failed+=("the Windows build")

build_and_test test all "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENUVA_WINDOWS_SCR="$(windows_scr)"
# -O1 keeps the sanitized tests fast (the soak test ticks the scene 44000 times)
# and their stack traces readable.
build_and_test asan unit_tests "-L unit" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DZENUVA_SANITIZE=ON -DZENUVA_E2E=OFF -DZENUVA_BENCH=OFF

if [ "$packages_before" != "$(dpkg -l)" ]; then
  echo "FAIL: the tests changed the installed packages:" >&2
  diff <(echo "$packages_before") <(dpkg -l) >&2 || true
  failed+=("the installed packages")
fi

# On success CTest's own summary stays the last thing said.
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
