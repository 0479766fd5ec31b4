#!/usr/bin/env bash
# The run command: installs what building and running need, when missing (not
# the test tools), builds the release build into build/release (quietly when it
# is up to date) and runs the saver with the arguments given, as in
# "scripts/run.sh /s".
#
# Without a display (DISPLAY unset) the saver runs on a private Xvfb of 1280x720
# for about five seconds; a screenshot goes to out/screenshot.png, a key press
# then ends the saver, and the script exits with the saver's status.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
program="$build/src/app/zenuva"

"$root/scripts/install-deps.sh" run

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DZENUVA_BENCH=OFF >/dev/null
fi
# Ninja's dry run says whether anything is out of date; only then is there
# anything to show.
if ! ninja -C "$build" -n 2>/dev/null | grep -qx 'ninja: no work to do.'; then
  echo "Building the release build in build/release ..."
  cmake --build "$build" --parallel 2
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

# No display: a private X server, ended by its process id whatever happens.
work="$(mktemp -d)"
xvfb_pid=""
saver_pid=""
# shellcheck source=scripts/lib/private-xvfb.sh
source "$root/scripts/lib/private-xvfb.sh"
# shellcheck disable=SC2317  # runs from the trap below
cleanup() {
  if [ -n "$saver_pid" ]; then kill -9 "$saver_pid" 2>/dev/null || true; fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_private_xvfb 1280x720 "$work" || exit 1
# Qt wants a private runtime folder; a headless shell often has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
echo "No DISPLAY set: running on a private Xvfb ($DISPLAY, 1280x720) for about 5 seconds."

"$program" "$@" &
saver_pid=$!

# A start that shows nothing ends at once: then there is nothing to capture.
for _ in $(seq 50); do
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$saver_pid" 2>/dev/null; then
  status=0
  wait "$saver_pid" || status=$?
  saver_pid=""
  echo "The saver ended by itself with status $status; no screenshot taken."
  exit "$status"
fi

mkdir -p "$root/out"
xwd -root -silent | convert xwd:- png:"$root/out/screenshot.png"
echo "Screenshot: $root/out/screenshot.png"

xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$saver_pid" 2>/dev/null; then
  echo "The saver did not end on a key press; killed." >&2
  exit 1
fi
status=0
wait "$saver_pid" || status=$?
saver_pid=""
echo "The saver ended with status $status."
exit "$status"
