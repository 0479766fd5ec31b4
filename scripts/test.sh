#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the unit
# tests, the same unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzzer, and the end-to-end tests of the real program on Xvfb.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENUVA_SANITIZE=ON \
    -DZENUVA_E2E=OFF >/dev/null
cmake --build build/asan -j"$jobs"

status=0
(cd build/test && ctest --output-on-failure -j"$jobs") || status=1
# Leak checking stays off: the toolkit keeps caches alive until the process ends.
(cd build/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -L unit) || status=1
exit $status
