#!/bin/sh
# Runs a command on a desktop of the given resolution, as GNOME and KDE set it at
# 150 and 200 %: sets the X resource Xft.dpi on the display, then runs it.
#
#   bench/at-dpi.sh DPI COMMAND [ARGS...]
#
# e.g. bench/cpu.sh -s 3840x2160 -- bench/at-dpi.sh 192 build/release/src/app/zenuva /s
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DPI COMMAND [ARGS...]" >&2; exit 2; }
dpi=$1
shift
echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
exec "$@"
