# Sourced: a private Wine prefix for running the Windows build here, never the
# user's own. `use_wine_prefix DIR` points Wine (and the HOME and XDG folders it
# writes to) inside DIR and makes the prefix on first use: wineboot without the
# Mono and Gecko installers, and Debian's IPA gothic fonts in its Fonts folder with
# the Japanese UI font names the program may ask for mapped to them. Concurrent
# first uses wait for one another.

ipa_font_dir=/usr/share/fonts/opentype/ipafont-gothic
font_substitutes_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'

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
        local name
        for name in 'ＭＳ Ｐゴシック' 'MS PGothic'; do
            wine reg add "$font_substitutes_key" /v "$name" /d IPAPGothic /f >/dev/null
        done
        for name in 'ＭＳ ゴシック' 'MS Gothic' 'MS UI Gothic' 'Meiryo' 'Meiryo UI' 'Yu Gothic UI'; do
            wine reg add "$font_substitutes_key" /v "$name" /d IPAGothic /f >/dev/null
        done
        wineserver -w
        touch "$prefix/.zenuva-ready"
    ) 9>"$prefix.lock"
}
