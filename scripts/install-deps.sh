#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, run and test.
# Installs only those missing, and stays quiet when nothing is.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-shm0-dev
  libx11-dev libxss-dev libxtst-dev libxfixes-dev libxrandr-dev xvfb x11-utils x11-apps xauth xdotool
  x11-xserver-utils openbox fluxbox
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-ipafont-gothic
  imagemagick dpkg-dev file desktop-file-utils lintian ccache
  xscreensaver xscreensaver-data linux-perf
  # Wayland: Qt's platform for it, and a headless compositor with its tools for
  # the tests (a pointer device of the tests' own is built with wayland-client).
  qt6-wayland sway swaybg swayidle grim wtype xwayland libwayland-dev libwayland-bin
  # The idle launcher: the Wayland protocol XML its watchers are generated from and
  # the X server's screen saver extension; GNOME's compositor and a session bus for
  # its tests, a window for sway's idle inhibitor, and xss-lock for its benchmark.
  wayland-protocols plasma-wayland-protocols libxcb-screensaver0-dev dbus mutter foot xss-lock
  # The Windows build: cross compilers, and Wine to run the 64-bit zenuva.scr. The
  # 32-bit one is built but not run: Wine for it needs the i386 architecture.
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
