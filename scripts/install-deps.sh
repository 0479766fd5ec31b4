#!/usr/bin/env bash
# The Debian packages the project needs, in two lists, each package named once:
#
#   scripts/install-deps.sh run    what builds the program and runs it, and what
#                                  scripts/run.sh uses to show it without a display
#   scripts/install-deps.sh test   the run list and what the tests add
#
# Installs only the packages missing from the list asked for, and stays quiet
# when none is.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-shm0-dev
  # The event loop's GLib, which the timer's thread takes turns with.
  libglib2.0-dev
  # Qt's Wayland platform, for a Wayland session without X.
  qt6-wayland
  # The captions are Japanese: without a font that has them they show as boxes.
  fonts-ipafont-gothic
  # scripts/run.sh without a display: a private X server, its screenshot and the
  # key that ends the saver.
  xvfb x11-apps imagemagick xdotool
  # The idle launcher: the Wayland client library and the protocol descriptions its
  # watchers are generated from, and the X server's screen saver extension.
  libwayland-dev wayland-protocols plasma-wayland-protocols libxcb-screensaver0-dev
)

test_packages=(
  libx11-dev libxss-dev libxtst-dev libxfixes-dev libxrandr-dev libxcb-res0-dev x11-utils xauth
  x11-xserver-utils openbox fluxbox
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils lintian ccache
  xscreensaver xscreensaver-data linux-perf
  # The benchmarks' looks at what the saver asks of the X server and where the
  # time goes: a request logger, and an instruction counter.
  xtrace valgrind
  # Wayland: a headless compositor with its tools for the tests (a pointer device
  # of the tests' own is built with wayland-client).
  sway swaybg swayidle grim wtype xwayland libwayland-bin
  # The idle launcher's tests and benchmark: GNOME's compositor on a session bus of
  # its own, a window for sway's idle inhibitor, and xss-lock to compare with.
  dbus mutter foot xss-lock
  # The saver's own tests in GNOME: the shell, driven over the session bus with gdbus.
  gnome-shell libglib2.0-bin
  # The saver's tests in KDE Plasma: KWin, and plasmashell with its Qt 5 Wayland platform.
  kwin-wayland plasma-desktop qtwayland5 kactivitymanagerd
  # The Windows build: cross compilers, and Wine to run the 64-bit zenuva.scr. The
  # 32-bit one is built but not run: Wine for it needs the i386 architecture.
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Another apt or dpkg (a desktop installing its own updates at first boot, say)
# holds their locks for minutes; apt-get then fails at once. Each step waits for
# the locks, saying so, and gives up only when they stay taken this long
# (15 minutes).
lock_wait_seconds=900
lock_retry_seconds=5
# apt_get ARGS...: apt-get, run again while it fails only for a lock another
# process holds.
apt_get() {
  local waited=0 said=0 status errors
  errors="$(mktemp)"
  while true; do
    status=0
    LC_ALL=C "${sudo_cmd[@]}" apt-get "$@" 2>"$errors" ||
      status=$?
    if [ "$status" -eq 0 ] || ! grep -qE 'Could not (get|open) lock|Unable to (acquire|lock)' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ "$waited" -ge "$lock_wait_seconds" ]; then
      cat "$errors" >&2
      echo "Another package manager has held apt's lock for ${lock_wait_seconds} s: giving up." >&2
      rm -f "$errors"
      return "$status"
    fi
    [ "$said" -eq 1 ] || echo "Waiting for another package manager (apt or dpkg) to let go of apt's lock..." >&2
    said=1
    sleep "$lock_retry_seconds"
    waited=$((waited + lock_retry_seconds))
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
