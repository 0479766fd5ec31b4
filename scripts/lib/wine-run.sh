#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix:
#   scripts/lib/wine-run.sh program.exe [arguments...]
# The prefix is $WINEPREFIX, else $ZENUVA_DEFAULT_WINEPREFIX (the build tree's, set
# by CTest); it is made on first use. The exit status is the program's.
set -euo pipefail
prefix=${WINEPREFIX:-${ZENUVA_DEFAULT_WINEPREFIX:-}}
if [ -z "$prefix" ]; then
    echo "wine-run.sh: set WINEPREFIX to a private folder for Wine" >&2
    exit 2
fi
source "$(dirname "$0")/wine-prefix.sh"
use_wine_prefix "$prefix"
exec wine "$@"
