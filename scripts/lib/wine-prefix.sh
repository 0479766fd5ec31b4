# Sourced: a private Wine prefix for running the Windows build here, never the
# user's own. `use_wine_prefix DIR` points Wine (and the HOME and XDG folders it
# writes to) inside DIR and makes the prefix on first use: wineboot without the
# Mono and Gecko installers, with no drive A: (as on today's PCs), and Debian's IPA
# gothic fonts in its Fonts folder with the Japanese UI font names the program may
# ask for mapped to them. Concurrent first uses wait for one another.

ipa_font_dir=/usr/share/fonts/opentype/ipafont-gothic

# The registry entries of the prefix, as a .reg file (UTF-8 here; regedit reads it
# as UTF-16): the Japanese UI fonts of Windows mapped to the IPA fonts.
wine_registry_entries() {
    printf '\xef\xbb\xbfWindows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    local name
    for name in 'ＭＳ Ｐゴシック' 'MS PGothic' 'MS UI Gothic' 'Meiryo UI' 'Yu Gothic UI'; do
        printf '"%s"="IPAPGothic"\r\n' "$name"
    done
    for name in 'ＭＳ ゴシック' 'MS Gothic' 'Meiryo' 'Yu Gothic'; do
        printf '"%s"="IPAGothic"\r\n' "$name"
    done
}

use_wine_prefix() {
    local prefix
    prefix=$(realpath -m "$1")
    mkdir -p "$prefix/unix-home"
    export WINEPREFIX=$prefix
    export HOME=$prefix/unix-home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$HOME/.runtime
    export WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko install prompts, no menu entries or file associations.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export LANG=C.UTF-8
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    [ -f "$prefix/.zenuva-ready" ] && return 0
    (
        flock 9
        [ -f "$prefix/.zenuva-ready" ] && exit 0
        DISPLAY='' wineboot -i >/dev/null 2>&1
        ln -sf "$ipa_font_dir"/ipag.ttf "$ipa_font_dir"/ipagp.ttf "$prefix/drive_c/windows/Fonts/"
        wine_registry_entries | iconv -f UTF-8 -t UTF-16LE >"$prefix/zenuva.reg"
        wine regedit /S 'Z:'"${prefix//\//\\}"'\zenuva.reg' >/dev/null 2>&1
        wineserver -w
        touch "$prefix/.zenuva-ready"
    ) 9>"$prefix.lock"
}
