#!/usr/bin/env bash
# The package test: makes the Debian package of a build tree with CPack, installs
# it with dpkg, checks that its files are where a desktop looks for them, runs the
# installed program on a private Xvfb until a key ends it, removes the package and
# checks that nothing of it is left. Whatever happens, the machine is left as it
# was found: the package is removed again, the program and the X server are ended
# by their process ids, and the scratch folder goes.
#
# Where a real installation cannot be done (not root) or would touch what is
# already there (an installed zenuva package, or files at the package's paths),
# the package is unpacked with dpkg -x into a scratch root instead, the same checks
# run there, and the test says so.
#
#   packaging/test-package.sh <build-dir> <expected-version> [cpack]
# Exits 77 when dpkg is missing (not a Debian system).
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 <build-dir> <expected-version> [cpack]" >&2; exit 2; }
build=$(cd "$1" && pwd)
version=$2
cpack=${3:-cpack}
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
screen_w=1024
screen_h=768

for tool in dpkg dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool here"; exit 77; }
done
for tool in Xvfb xdotool xwininfo file; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# Two package tests at once (two build trees) would install the same package:
# they take turns on a lock held on this script. The programs started here do not
# inherit it.
exec 9<"${BASH_SOURCE[0]}"
flock -w 60 9 || { echo "FAIL: another package test held the lock for a minute" >&2; exit 1; }

work="$(mktemp -d)"
installed=0
saver_pid=""
xvfb_pid=""

step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# dpkg refuses to start while apt or another dpkg holds its lock; wait for it.
dpkg_locked() {
    local out
    for _ in $(seq 60); do
        if out=$(timeout 120 dpkg "$@" 2>&1 9<&-); then
            printf '%s\n' "$out"
            return 0
        fi
        grep -qi 'lock' <<<"$out" || break
        sleep 1
    done
    printf '%s\n' "$out" >&2
    return 1
}

cleanup() {
    local status=$?
    if [ -n "$saver_pid" ] && kill -0 "$saver_pid" 2>/dev/null; then
        kill -KILL "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ "$installed" = 1 ]; then
        echo "== removing the package the failed test installed"
        dpkg_locked -P zenuva >/dev/null || echo "WARNING: dpkg -P zenuva failed; remove it by hand" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "building the package with CPack"
# Every wait here is bounded, well inside CTest's timeout, which kills without a
# chance to clean up.
timeout 120 "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" \
    >"$work/cpack.log" 2>&1 9<&- ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/zenuva_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one zenuva_*.deb, got: ${debs[*]}"
fi
deb=${debs[0]}
echo "$(basename "$deb"), $(du -h "$deb" | cut -f1)"

step "checking the package's control fields"
field() { dpkg-deb -f "$deb" "$1"; }
arch=$(dpkg --print-architecture)
[ "$(field Package)" = zenuva ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = x11 ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# Computed by dpkg-shlibdeps from what the program links, not written by hand.
depends_names=$(sed -e 's/ ([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1; do
    grep -qxF "$lib" <<<"$depends_names" || fail "Depends lacks $lib: $depends"
done
echo "Depends: $depends"

step "checking the package's files"
expected_files=(
    usr/bin/zenuva
    usr/share/applications/zenuva.desktop
    usr/share/doc/zenuva/README.md
    usr/share/doc/zenuva/docs/images/sprites.png
    usr/share/icons/hicolor/32x32/apps/zenuva.png
    usr/libexec/xscreensaver/zenuva
    usr/share/xscreensaver/config/zenuva.xml
)
# Every entry as a path without the leading "./"; directories end in "/".
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./||' -e '/^$/d' >"$work/entries"
grep -v '/$' "$work/entries" | sort >"$work/files"
printf '%s\n' "${expected_files[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"
grep '/$' "$work/entries" | sed 's|/$||' >"$work/dirs"

# A real installation only where it changes nothing that was there before.
mode=dpkg
why=""
if [ "$(id -u)" -ne 0 ]; then
    why="not root"
elif dpkg-query -W -f='${db:Status-Status}' zenuva 2>/dev/null | grep -qv '^not-installed$'; then
    why="a zenuva package is installed already"
else
    for f in "${expected_files[@]}"; do
        [ -e "/$f" ] && why="/$f exists already" && break
    done
fi
if [ -n "$why" ]; then
    mode=extract
    echo "NOTE: $why: unpacking into a scratch root instead of installing"
fi

# The folders that exist before: exactly these may exist after the removal.
while read -r d; do
    [ -d "/$d" ] && echo "$d"
done <"$work/dirs" >"$work/dirs-before"

# XScreenSaver's system-wide list of display modules, which the package adds the
# module to and takes it out of again.
xss_list=/etc/X11/app-defaults/XScreenSaver-nogl
xss_entry='^[[:space:]]*zenuva --root[[:space:]]*\\n\\$'
[ -f "$xss_list" ] && cp "$xss_list" "$work/xss-list-before"

if [ "$mode" = dpkg ]; then
    step "installing with dpkg -i"
    installed=1
    dpkg_locked -i "$deb" >"$work/dpkg-i.log" || { cat "$work/dpkg-i.log" >&2; fail "dpkg -i failed"; }
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' zenuva)" = "ii " ] || fail "zenuva is not installed after dpkg -i"
    prefix=""
    listed=$(dpkg -L zenuva)
    for f in "${expected_files[@]}"; do
        grep -qx "/$f" <<<"$listed" || fail "dpkg -L zenuva does not list /$f"
    done
    [ "$(command -v zenuva)" = /usr/bin/zenuva ] || fail "zenuva on PATH is '$(command -v zenuva || true)'"
    if [ -f "$xss_list" ]; then
        [ "$(grep -c "$xss_entry" "$xss_list")" = 1 ] || fail "$xss_list does not list zenuva once"
        echo "listed in $xss_list"
    fi
else
    step "unpacking with dpkg -x"
    prefix="$work/root"
    dpkg -x "$deb" "$prefix"
fi

step "checking the installed files"
program="$prefix/usr/bin/zenuva"
desktop="$prefix/usr/share/applications/zenuva.desktop"
icon="$prefix/usr/share/icons/hicolor/32x32/apps/zenuva.png"
[ -x "$program" ] || fail "$program is not executable"
file -b "$program" | grep -q "^ELF .*executable" ||
    fail "$program is not a program: $(file -b "$program")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
fi
# The entry starts the saver by name, and names an icon that the hicolor theme has.
grep -qx 'Exec=zenuva /s' "$desktop" || fail "the entry's Exec is not 'zenuva /s'"
grep -qx 'TryExec=zenuva' "$desktop" || fail "the entry's TryExec is not 'zenuva'"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon_name" = zenuva ] || fail "the entry's icon is '$icon_name'"
[ -f "$icon" ] || fail "no icon at $icon"
file -b "$icon" | grep -q '^PNG image data, 32 x 32' || fail "the icon is $(file -b "$icon")"
cmp -s "$prefix/usr/share/doc/zenuva/README.md" "$source_dir/README.md" || fail "the README differs"

step "running $program /s on a private Xvfb"
# shellcheck source=scripts/lib/private-xvfb.sh
source "$source_dir/scripts/lib/private-xvfb.sh"
start_private_xvfb "${screen_w}x${screen_h}" "$work" || fail "Xvfb did not start"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
# A settings folder of its own (no settings file: the defaults), on X11 whatever
# the caller's toolkit settings say.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" "$program" /s >"$work/saver.log" 2>&1 9<&- &
saver_pid=$!

# A window of the saver's that is viewable, at 0,0 and the size of the screen.
full_screen_window() {
    local w info
    for w in $(xdotool search --onlyvisible --pid "$saver_pid" 2>/dev/null); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q "Absolute upper-left X:  0$" <<<"$info" || continue
        grep -q "Absolute upper-left Y:  0$" <<<"$info" || continue
        grep -q "Width: $screen_w$" <<<"$info" || continue
        grep -q "Height: $screen_h$" <<<"$info" || continue
        echo "$w"
        return 0
    done
    return 1
}
window=""
for _ in $(seq 200); do
    kill -0 "$saver_pid" 2>/dev/null || break
    window=$(full_screen_window) && break
    sleep 0.1
done
if [ -z "$window" ]; then
    cat "$work/saver.log" >&2
    xwininfo -root -tree >&2 || true
    fail "no full-screen window of the saver within 20 s"
fi
echo "full-screen window $window, ${screen_w}x${screen_h}"
sleep 1
kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended by itself"

xdotool key Escape
status=""
for _ in $(seq 100); do
    if ! kill -0 "$saver_pid" 2>/dev/null; then
        status=0
        wait "$saver_pid" || status=$?
        saver_pid=""
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || { cat "$work/saver.log" >&2; fail "the saver did not end within 10 s of a key press"; }
[ "$status" -eq 0 ] || { cat "$work/saver.log" >&2; fail "the saver ended with status $status"; }
echo "ended by a key, status 0"

if [ "$mode" = dpkg ]; then
    step "removing with dpkg -P"
    dpkg_locked -P zenuva >"$work/dpkg-r.log" || { cat "$work/dpkg-r.log" >&2; fail "dpkg -P failed"; }
    installed=0
    state=$(dpkg-query -W -f='${db:Status-Status}' zenuva 2>/dev/null || echo not-installed)
    [ "$state" = not-installed ] || fail "zenuva is '$state' after dpkg -P"
    for f in "${expected_files[@]}"; do
        [ ! -e "/$f" ] || fail "/$f is still there after dpkg -P"
    done
    while read -r d; do
        [ -d "/$d" ] && echo "$d"
    done <"$work/dirs" >"$work/dirs-after"
    diff -u "$work/dirs-before" "$work/dirs-after" || fail "dpkg -P left folders that were not there before"
    command -v zenuva >/dev/null && fail "zenuva is still on PATH: $(command -v zenuva)"
    if [ -f "$work/xss-list-before" ]; then
        cmp -s "$work/xss-list-before" "$xss_list" || fail "$xss_list differs after dpkg -P"
    fi
fi

echo "PASS ($mode)"
