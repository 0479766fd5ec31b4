#!/usr/bin/env bash
# The package test: makes the Debian package of a build tree with CPack, checks its
# control data and contents, runs lintian on it, checks that apt would pull in the
# font it depends on, shows that it has no maintainer scripts and that installing
# and purging it in a scratch root leaves that root's XScreenSaver files byte for
# byte as they were, and runs the program from there on a private Xvfb until a key
# ends it.
#
# It changes nothing on the machine: no package is installed (apt only simulates,
# on a private copy of dpkg's status), the program and the X server are ended by
# their process ids, and everything else happens in a scratch folder that goes at
# the end.
#
#   packaging/test-package.sh <build-dir> <expected-version> [cpack]
# Exits 77 when dpkg-deb is missing (not a Debian system).
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 <build-dir> <expected-version> [cpack]" >&2; exit 2; }
build=$(cd "$1" && pwd)
version=$2
cpack=${3:-cpack}
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
font_package=fonts-ipafont-gothic
screen_size=1024x768

command -v dpkg-deb >/dev/null || { echo "SKIP: no dpkg-deb here"; exit 77; }
for tool in Xvfb xdotool xwininfo file lintian apt-get desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# shellcheck source=scripts/lib/private-xvfb.sh
source "$source_dir/scripts/lib/private-xvfb.sh"
# shellcheck source=scripts/lib/saver-until-key.sh
source "$source_dir/scripts/lib/saver-until-key.sh"

work="$(mktemp -d)"

step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    local status=$?
    stop_saver_and_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "building the package with CPack"
# Every wait here is bounded, well inside CTest's timeout, which kills without a
# chance to clean up.
timeout 120 "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" \
    >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/zenuva_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one zenuva_*.deb, got: ${debs[*]}"
fi
deb=${debs[0]}
echo "$(basename "$deb"), $(du -h "$deb" | cut -f1)"

step "checking the control data (dpkg-deb -I)"
dpkg-deb -I "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
arch=$(dpkg --print-architecture)
[ "$(field Package)" = zenuva ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
depends_names=$(field Depends | sed -e 's/ ([^)]*)//g' -e 's/, */\n/g')
# The libraries come from dpkg-shlibdeps reading what the program links; the font
# is named by hand.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1 "$font_package"; do
    grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package: $(field Depends)"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', expected qt6-wayland"

step "checking the contents (dpkg-deb -c)"
dpkg-deb -c "$deb" >"$work/listing"
# Every entry is root's: a package built by a user must not carry that user's ids.
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/listing" ||
    fail "entries not owned by root/root"
doc=usr/share/doc/zenuva
expected_files=(
    usr/bin/zenuva
    usr/bin/zenuva-xscreensaver
    usr/bin/zenuva-idle
    usr/share/zenuva/autostart/zenuva-idle.desktop
    usr/share/systemd/user/zenuva-idle.service
    usr/share/applications/zenuva.desktop
    usr/share/icons/hicolor/32x32/apps/zenuva.png
    usr/share/man/man6/zenuva.6.gz
    usr/share/man/man1/zenuva-xscreensaver.1.gz
    usr/share/man/man1/zenuva-idle.1.gz
    usr/libexec/xscreensaver/zenuva
    usr/share/xscreensaver/config/zenuva.xml
    "$doc/README.md"
    "$doc/copyright"
    "$doc/changelog.Debian.gz"
)
# The files the README links by relative paths come along, at the same paths.
readme_links=$(grep -o '](\([^):# ]*\))' "$source_dir/README.md" | sed -e 's/^](//' -e 's/)$//' | sort -u)
for link in $readme_links; do expected_files+=("$doc/$link"); done
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./||' -e '/^$/d' -e '/\/$/d' | sort >"$work/files"
printf '%s\n' "${expected_files[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"

step "lintian"
# lintian's scratch files and any cache go to the scratch folder. No error and no
# warning; a first upload closes no bug, which is all the one tag left out says.
HOME="$work" TMPDIR="$work" timeout 150 lintian --fail-on error,warning --display-info \
    --suppress-tags initial-upload-closes-no-bugs "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep -v 'running with root privileges' "$work/lintian.log" || echo "no tags"

step "apt on a system without $font_package"
# dpkg's status without the font, as a private file; apt only simulates, takes no
# lock, writes no cache and logs into the scratch folder.
awk -v pkg="$font_package" 'BEGIN { RS = ""; ORS = "\n\n" } $0 !~ "^Package: " pkg "\n"' \
    /var/lib/dpkg/status >"$work/status"
apt_private=(-o Dir::State::status="$work/status" -o Debug::NoLocking=1
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o Dir::Log="$work/apt-log")
font_policy=$(apt-cache "${apt_private[@]}" policy "$font_package")
if ! grep -q 'Candidate: [0-9]' <<<"$font_policy"; then
    echo "NOTE: apt's package lists do not know $font_package (apt-get update has not run):" \
        "the check that apt pulls it in is left out"
else
    apt-get "${apt_private[@]}" --simulate install "$deb" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get --simulate install failed"; }
    grep -E '^Inst ' "$work/apt.log"
    grep -q "^Inst $font_package " "$work/apt.log" || fail "apt would not install $font_package"
    grep -q '^Inst zenuva ' "$work/apt.log" || fail "apt would not install zenuva"
fi

step "unpacking into a scratch root (dpkg-deb -x)"
root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/zenuva"
desktop="$root/usr/share/applications/zenuva.desktop"
icon="$root/usr/share/icons/hicolor/32x32/apps/zenuva.png"
file -b "$program" | grep -q "^ELF .*executable" ||
    fail "$program is not a program: $(file -b "$program")"
[ -x "$program" ] || fail "$program is not executable"
[ -x "$root/usr/libexec/xscreensaver/zenuva" ] || fail "the XScreenSaver module is not executable"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
# The entry starts the saver by name, and names an icon that the hicolor theme has.
grep -qx 'Exec=zenuva /s' "$desktop" || fail "the entry's Exec is not 'zenuva /s'"
grep -qx 'TryExec=zenuva' "$desktop" || fail "the entry's TryExec is not 'zenuva'"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = zenuva ] || fail "the entry's icon is not 'zenuva'"
file -b "$icon" | grep -q '^PNG image data, 32 x 32' || fail "the icon is $(file -b "$icon")"
cmp -s "$root/$doc/README.md" "$source_dir/README.md" || fail "the README differs"
for link in $readme_links; do
    cmp -s "$root/$doc/$link" "$source_dir/$link" || fail "the README's link $link is broken"
done
# The idle launcher's autostart entry and user unit name it where the package puts it.
autostart="$root/usr/share/zenuva/autostart/zenuva-idle.desktop"
unit="$root/usr/share/systemd/user/zenuva-idle.service"
[ -x "$root/usr/bin/zenuva-idle" ] || fail "the idle launcher is not executable"
desktop-file-validate "$autostart" || fail "the autostart entry does not validate"
grep -qx 'Exec=/usr/bin/zenuva-idle' "$autostart" || fail "the autostart entry's Exec is not /usr/bin/zenuva-idle"
grep -qx 'ExecStart=/usr/bin/zenuva-idle' "$unit" || fail "the unit's ExecStart is not /usr/bin/zenuva-idle"
zcat "$root/usr/share/man/man6/zenuva.6.gz" | grep -q '^\.TH ZENUVA 6 ' ||
    fail "the manual page is not zenuva(6)"
zcat "$root/usr/share/man/man1/zenuva-xscreensaver.1.gz" | grep -q '^\.TH ZENUVA\\-XSCREENSAVER 1 ' ||
    fail "the manual page is not zenuva-xscreensaver(1)"

step "no maintainer scripts; XScreenSaver's files untouched by install and purge"
dpkg-deb -e "$deb" "$work/control"
scripts=$(find "$work/control" -type f ! -name control ! -name md5sums -printf '%f\n')
[ -z "$scripts" ] || fail "the package has maintainer files: $scripts"
echo "control files: $(find "$work/control" -type f -printf '%f ' )"
if [ "$(id -u)" -eq 0 ]; then
    # dpkg itself installs and purges it in a second scratch root that holds a copy
    # of XScreenSaver's files, with a database of its own.
    target="$work/target"
    mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/etc/X11"
    touch "$target/var/lib/dpkg/status"
    xss_files=(etc/X11/app-defaults usr/share/xscreensaver/config)
    for path in "${xss_files[@]}"; do
        [ -d "/$path" ] || fail "/$path is missing (xscreensaver-data)"
        mkdir -p "$target/$(dirname "$path")"
        cp -a "/$path" "$target/$path"
    done
    snapshot() { (cd "$target" && find "${xss_files[@]}" -type f ! -name zenuva.xml -print0 |
        sort -z | xargs -0 sha256sum); }
    snapshot >"$work/xss-before"
    dpkg --root="$target" --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg -i into the scratch root failed"; }
    snapshot | diff -u "$work/xss-before" - || fail "installing changed XScreenSaver's files"
    dpkg --root="$target" --log=/dev/null --purge zenuva >>"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg --purge in the scratch root failed"; }
    snapshot | diff -u "$work/xss-before" - || fail "purging changed XScreenSaver's files"
    [ ! -e "$target/usr/share/xscreensaver/config/zenuva.xml" ] || fail "purging left zenuva.xml"
    echo "XScreenSaver's $(wc -l <"$work/xss-before") files byte for byte the same after install and purge"
else
    echo "NOTE: not root, so dpkg does not install into a scratch root here"
fi

step "running $program /s on a private Xvfb"
saver_until_key "$program" "$screen_size" "$work" || fail "the saver from the package did not run as it should"
echo "PASS"
