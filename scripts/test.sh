#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the unit
# tests, the same unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzzer, and the end-to-end tests of the real program on Xvfb; and the Windows
# build, zenuva.scr cross-built for 64-bit and 32-bit Windows, with its unit and
# end-to-end tests under Wine in a private prefix.
# Exits non-zero when anything fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/lib/windows-build.sh

bash scripts/install-deps.sh

jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
start_wine_prefix
trap stop_wine_prefix EXIT
trap "exit 1" INT TERM

build_windows
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DZENUVA_WINDOWS_SCR="$(windows_scr)" >/dev/null
cmake --build build/test -j"$jobs"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENUVA_SANITIZE=ON \
    -DZENUVA_E2E=OFF "${launcher[@]}" >/dev/null
cmake --build build/asan -j"$jobs"

status=0
test_windows || status=1
(cd build/test && ctest --output-on-failure -j"$jobs") || status=1
# Leak checking stays off: the toolkit keeps caches alive until the process ends.
(cd build/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -L unit) || status=1
exit $status
